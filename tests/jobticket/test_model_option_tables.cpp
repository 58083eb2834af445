// The output-tray and end-emulation tables as the driver and the dialogs read them.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/ht_string.h"
#include "jobticket/model_option_tables.h"
#include "recording_sink.h"

namespace {

using namespace jobticket;

// Both sides are compared as UTF-8, so a failure prints the Japanese labels as ordinary narrow
// strings.
std::string utf8(const std::u16string& text) { return HT_Utf8(text); }

// Builds the three-line command of the folding models. folder(u"LOWER", u"ZIGZAG", 140) ends in
// FOLDWIDTH=140; a fold without a width still has its FOLDWIDTH line, with 0.
std::u16string folder(std::u16string_view bin, std::u16string_view fold, int width) {
    return HT_String().Format(u"@PJL SET OUTBIN=%s\r\n@PJL SET FOLD=%s\r\n@PJL SET FOLDWIDTH=%d\r\n", bin, fold, width).text();
}

// Frames a payload as a device escape: ESC and 0x12 before it, ESC and a space after it.
std::u16string escape(std::u16string_view payload) { return u"\x1b\x12" + std::u16string(payload) + u"\x1b "; }

// Expected entry counts of one model; the end entry is not counted, so valid indexes run from 0 to
// count - 1.
struct Row_Sizes {
    std::int32_t device_id;
    std::int32_t trays, emulations, sources;
};

// Several models share a list, but the three counts vary independently: models 2 and 3 both have
// 23 emulations, yet 4 and 6 trays and 11 and 13 sources. Adding an entry to a shared list changes
// the count of each model that uses it.
TEST(Model_Option_Tables, RowsHaveTheEntryCountsOfTheirLists) {
    // T1 4, T2 2, T3 4, T4 6, T5 2, T6 8, T7 19, T8 13; E1 21, E2 23, E3 22.
    const Row_Sizes rows[] = {
        {0, 4, 21, 18},  {1, 2, 21, 15},  {2, 4, 23, 11},  {3, 6, 23, 13},  {4, 2, 21, 15},
        {5, 4, 21, 18},  {6, 2, 21, 16},  {7, 2, 23, 22},  {8, 8, 23, 15},  {9, 8, 23, 15},
        {10, 6, 23, 13}, {11, 19, 23, 22}, {12, 19, 23, 22}, {13, 13, 22, 15}, {14, 13, 22, 15},
    };
    for (const Row_Sizes& row : rows) {
        SCOPED_TRACE(row.device_id);
        EXPECT_EQ(row.trays, output_tray_row(row.device_id).size());
        EXPECT_EQ(row.emulations, end_emulation_row(row.device_id).size());
        EXPECT_EQ(row.sources, paper_source_count(row.device_id));
    }
}

// Reading at index size() must be allowed and give empty text, so that a caller can walk a row
// until the label is empty. For this to work no real entry may have an empty label.
TEST(Model_Option_Tables, EveryListedEntryHasALabelAndTheEndEntryHasNeither) {
    for (std::int32_t id = 0; id < model_count; ++id) {
        for (const Option_Row& row : {output_tray_row(id), end_emulation_row(id)}) {
            // Only the label is required here, because entry 1 of the emulation rows is a real
            // choice with an empty command.
            for (std::int32_t i = 0; i < row.size(); ++i) EXPECT_FALSE(row.label(i).empty()) << id << " " << i;
            EXPECT_TRUE(row.label(row.size()).empty()) << id;
            EXPECT_TRUE(row.command(row.size()).empty()) << id;
        }
    }
}

struct Entry_Case {
    std::int32_t device_id, index;
    std::u16string command, label;
};

// The same index means different trays on different models, so the cases pair a model with an
// index. Index 1 sends a plain OUTBIN=LOWER on model 6, but the three-line fold form on model 12.
// Among the fold cases only ZIGZAG carries a width other than 0, and that width also appears in
// the label, as in 297 for model 11, index 9.
TEST(Output_Tray_Table, EntriesOfEachList) {
    const Entry_Case cases[] = {
        {0, 0, u"@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=UPPER\r\n", u"前排紙ﾄﾚｲ"},
        {5, 2, u"@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=FINISHERPROOF\r\n", u"折機上排紙ﾄﾚｲ"},
        {0, 3, u"@PJL SET COPIERFOLD=ON\r\n@PJL SET OUTBIN=FINISHERFOLD\r\n", u"折機設定に従う"},
        {6, 1, u"@PJL SET OUTBIN=LOWER\r\n", u"後排紙ﾄﾚｲ"},
        {2, 0, u"\x1b\x12" u"80 ", u"ﾌﾟﾘﾝﾀｰの設定にしたがう"},
        {2, 2, u"@PJL SET OUTBIN=INNER\r\n", u"上ﾄﾚｲ"},
        {3, 0, u"\x1b\x12" u"80 ", u"ﾌﾟﾘﾝﾀｰの設定にしたがう"},
        {10, 3, u"@PJL SET OUTBIN=LOWER\r\n", u"左ﾄﾚｲ"},
        {10, 4, u"@PJL SET OUTBIN=FINISHERPROOF\r\n", u"ﾌｨﾆｯｼｬｰ上ﾄﾚｲ"},
        {3, 5, u"@PJL SET OUTBIN=FINISHERSHIFT\r\n", u"ﾌｨﾆｯｼｬｰﾄﾚｲ"},
        {4, 0, u"@PJL SET OUTBIN=UPPER\r\n", u"上排紙ﾄﾚｲ"},
        {4, 1, u"@PJL SET OUTBIN=LOWER\r\n", u"下排紙ﾄﾚｲ"},
        {8, 0, folder(u"UPPER", u"OFF", 0), u"上排紙ﾄﾚｲ"},
        {9, 2, folder(u"LOWER", u"OFF", 0), u"折り無し"},
        {8, 3, folder(u"LOWER", u"ZIGZAG", 140), u"長尺折り 140mm"},
        {9, 7, folder(u"LOWER", u"ZIGZAGFILE", 0), u"長尺折り(ﾌｧｲﾙ折り)"},
        {11, 0, folder(u"UPPER", u"OFF", 0), u"前排紙口"},
        {12, 1, folder(u"LOWER", u"OFF", 0), u"後ろ排紙口"},
        {11, 4, folder(u"LOWER", u"BAG", 0), u"図面袋折り"},
        {11, 9, folder(u"LOWER", u"ZIGZAG", 297), u"長尺折り 297mm"},
        {12, 14, folder(u"LOWER", u"CUSTOM2", 0), u"特殊折り 2"},
        {11, 15, folder(u"LOWER", u"PROGRAM1", 0), u"ﾌﾟﾛｸﾞﾗﾑ折り 1"},
        {12, 18, folder(u"LOWER", u"PROGRAM4", 0), u"ﾌﾟﾛｸﾞﾗﾑ折り 4"},
        {13, 1, folder(u"LOWER", u"OFF", 0), u"下排紙口"},
        {14, 5, folder(u"LOWER", u"FILE", 0), u"ﾌｧｲﾙ折り"},
        {13, 8, folder(u"LOWER", u"ZIGZAG", 210), u"長尺折り 210mm"},
        {14, 12, folder(u"LOWER", u"ZIGZAGCUSTOM2", 0), u"長尺特殊折り 2"},
    };
    for (const Entry_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Device_ID " << c.device_id << " index " << c.index);
        const Option_Row row = output_tray_row(c.device_id);
        EXPECT_EQ(utf8(c.command), utf8(row.command(c.index)));
        EXPECT_EQ(utf8(c.label), utf8(row.label(c.index)));
    }
}

// The lists differ in length before the numbered programs, so an index cannot be carried from one
// model to another. P1 is at index 5 on model 6 and at 7 on model 11, and P16 at 20, 22 and 21 on
// models 0, 12 and 14. On model 13, index 15 is P10, which puts P1 at 6 there. Payloads of the
// programs begin with !0, those of the named emulations with !-1.
TEST(End_Emulation_Table, EntriesOfEachList) {
    const Entry_Case cases[] = {
        {0, 0, escape(u"!-1,1,2@GL2"), u"なし"},
        {4, 2, escape(u"!-1,1,2@QLL"), u"QUILL"},
        {1, 3, escape(u"!-1,1,2@V00"), u"VANE"},
        {5, 4, escape(u"!-1,1,2@KTF"), u"KTIFF"},
        {6, 5, escape(u"!0,1,2@P1"), u"ﾌﾟﾛｸﾞﾗﾑ1"},
        {0, 20, escape(u"!0,1,2@P16"), u"ﾌﾟﾛｸﾞﾗﾑ16"},
        {2, 3, escape(u"!-1,1,2@TRC"), u"TORC"},
        {3, 4, escape(u"!-1,1,2@V00"), u"VANE"},
        {8, 5, escape(u"!-1,1,2@KTF"), u"KTIFF"},
        {10, 6, escape(u"!-1,1,2@KPS"), u"PS3"},
        {11, 7, escape(u"!0,1,2@P1"), u"ﾌﾟﾛｸﾞﾗﾑ1"},
        {12, 22, escape(u"!0,1,2@P16"), u"ﾌﾟﾛｸﾞﾗﾑ16"},
        {13, 2, escape(u"!-1,1,2@QLL"), u"QUILL"},
        {13, 3, escape(u"!-1,1,2@TRC"), u"TORC"},
        {14, 4, escape(u"!-1,1,2@KTF"), u"KTIFF"},
        {14, 5, escape(u"!-1,1,2@KPS"), u"PS3"},
        {13, 15, escape(u"!0,1,2@P10"), u"ﾌﾟﾛｸﾞﾗﾑ10"},
        {14, 21, escape(u"!0,1,2@P16"), u"ﾌﾟﾛｸﾞﾗﾑ16"},
    };
    for (const Entry_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Device_ID " << c.device_id << " index " << c.index);
        const Option_Row row = end_emulation_row(c.device_id);
        EXPECT_EQ(utf8(c.command), utf8(row.command(c.index)));
        EXPECT_EQ(utf8(c.label), utf8(row.label(c.index)));
    }
}

// An empty command with a label is a valid choice that sends nothing; an index outside the row has
// neither. Code that must tell the two apart has to look at the label.
TEST(End_Emulation_Table, PreviousEmulationHasNoCommandInEveryRow) {
    for (std::int32_t id = 0; id < model_count; ++id) {
        const Option_Row row = end_emulation_row(id);
        EXPECT_EQ(u"直前のｴﾐｭﾚｰｼｮﾝ", row.label(1)) << id;
        EXPECT_TRUE(row.command(1).empty()) << id;
    }
}

// Unknown models and indexes are ordinary input to these lookups and give empty results. INT_MIN
// and INT_MAX are included because a range check that first adds or subtracts could overflow on
// them.
TEST(Model_Option_Tables, OutOfRangeModelsAndIndexesHaveNoLabelAndNoCommand) {
    for (std::int32_t id : {-1, 15, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        // An unknown model still gives a usable row, of size 0, so the caller need not check the
        // id before asking for an entry.
        for (const Option_Row& row : {output_tray_row(id), end_emulation_row(id)}) {
            EXPECT_EQ(0, row.size());
            EXPECT_TRUE(row.label(0).empty());
            EXPECT_TRUE(row.command(0).empty());
        }
        EXPECT_EQ(0, paper_source_count(id));
        EXPECT_TRUE(paper_source_command(Paper_Source_Table::regular, id, 0).empty());
    }
    // Row 11 has 19 trays, so 19 is its end entry and 20 the first index beyond that.
    for (std::int32_t index : {-1, 19, 20, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(output_tray_row(11).command(index).empty());
        EXPECT_TRUE(output_tray_row(11).label(index).empty());
    }
    // The same two steps for the 23 emulations of model 7: 23 is the end entry, 24 lies past it.
    for (std::int32_t index : {-1, 23, 24, INT_MAX}) EXPECT_TRUE(end_emulation_row(7).label(index).empty());
}

}  // namespace
