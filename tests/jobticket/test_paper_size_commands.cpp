// The paper-size commands at the end of the job header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header_job.h"
#include "jobticket/job_conditions.h"
#include "jobticket/paper_size_commands.h"

namespace {

using namespace trv8::test;
using Writes = std::vector<std::string>;

// Runs the commands for one job and returns the writes. The conditions are computed from the same
// settings and inputs that are passed on, so the two cannot disagree. The size records default to
// the shared test set; a case can pass an empty set or a null pointer instead.
Writes paper_size(std::int32_t device_id, std::int32_t can_do_orb, std::int32_t source_index, std::u16string size,
                  const HT_Media_Capabilities* sizes = &test_sizes()) {
    Custom_Settings settings;
    settings.device_id = device_id;
    settings.can_do_orb = can_do_orb;
    // Positional order: source index, roll flag, size name. The flag stays false in all cases
    // here.
    Job_Inputs inputs{source_index, false, std::move(size)};
    Recording_Sink sink;
    jobticket::write_paper_size_commands(sink, settings, inputs, jobticket::job_conditions(settings, inputs), sizes);
    return sink.writes;
}

struct Size_Case {
    const char* what;
    std::int32_t device_id, can_do_orb, source_index;
    std::u16string size;
    Writes escapes;  // payloads of the device escapes before the entry into HP-GL/2
};

// The entry into HP-GL/2 is expected last and once, even when the list of escapes is empty, so a
// case with {} still checks one write.
void check(const Size_Case& c, const HT_Media_Capabilities* sizes = &test_sizes()) {
    SCOPED_TRACE(testing::Message() << c.what << ": Device_ID " << c.device_id << " CanDoOrb " << c.can_do_orb
                                    << " source " << c.source_index << " " << HT_Utf8(c.size));
    Writes expected;
    for (const std::string& payload : c.escapes) expected.push_back(device_escape(payload));
    expected.push_back(enter_hpgl2);
    EXPECT_EQ(expected, paper_size(c.device_id, c.can_do_orb, c.source_index, c.size, sizes));
}

// Rolls use 51@ and drop the orientation, so A1縦 gives 51@A1. The bypass uses 52@, marks portrait
// with R (A3縦 gives A3R) and adds 5@CT. That cut follows even when the size has no escape of its
// own, while a roll then sends nothing. Which source is the bypass depends on the model: source 3
// is the bypass on model 0 but a roll on model 4.
TEST(Paper_Size_Commands, RollAndBypassSizeEscapes) {
    const Size_Case cases[] = {
        {"worked example, roll", 1, 0, 1, u"A1縦", {"51@A1"}},
        {"underscore form", 1, 0, 0, u"A2_横", {"51@A2"}},
        {"no B sizes on model 0", 0, 0, 0, u"B1縦", {}},
        {"B sizes on model 7", 7, 0, 0, u"B1縦", {"51@B1"}},
        {"model 4 roll, A4 portrait", 4, 0, 3, u"A4縦", {"51@A4"}},
        {"model 4 roll, no A4 landscape", 4, 0, 0, u"A4横", {}},
        {"model 4 roll, no B4 landscape", 13, 0, 0, u"B4横", {}},
        {"model 11 roll, B4 landscape", 11, 0, 2, u"B4横", {"51@B4"}},
        {"bypass, portrait rotated", 0, 0, 3, u"A3縦", {"52@A3R", "5@CT"}},
        {"bypass, landscape", 6, 0, 4, u"A1横", {"52@A1", "5@CT"}},
        {"model 4 bypass, no A4 landscape", 4, 0, 4, u"A4横", {"5@CT"}},
        {"model 7 bypass, A4 landscape", 7, 0, 4, u"A4横", {"52@A4", "5@CT"}},
        {"other models bypass, no A4 portrait", 1, 0, 5, u"A4縦", {"5@CT"}},
        {"model 8 bypass, B4 landscape", 8, 0, 7, u"B4横", {"52@B4", "5@CT"}},
        {"model 4 bypass, no B4 landscape", 4, 0, 7, u"B4横", {"5@CT"}},
        {"no size test holds", 1, 0, 0, u"Letter", {}},
    };
    for (const Size_Case& c : cases) check(c);
}

// With CanDoOrb the paper type follows the size after a dot, and the bypass marks landscape with
// R, the reverse of the other models: A2_横 gives A2R and A3縦 stays A3. Bypass sources 4 to 7 take
// the same four types, in the same order, as rolls 0 to 3.
TEST(Paper_Size_Commands, CanDoOrbSizeEscapesCarryThePaperTypeOfTheSource) {
    const Size_Case cases[] = {
        {"the damaged example", 2, 1, 2, u"A3_縦", {"51@A3.Recycled"}},
        {"roll 0", 3, 1, 0, u"A2横", {"51@A2.Plain"}},
        {"roll 1", 10, 1, 1, u"A4_横", {"51@A4.Tracing"}},
        {"roll 3", 2, 1, 3, u"B4縦", {"51@B4.Special"}},
        {"not in the CanDoOrb list", 2, 1, 0, u"A1縦", {}},
        {"bypass 4", 2, 1, 4, u"A2_横", {"52@A2R.Plain", "5@CT"}},
        {"bypass 5", 3, 1, 5, u"A3縦", {"52@A3.Tracing", "5@CT"}},
        {"bypass 6", 2, 1, 6, u"A4横", {"52@A4R.Recycled", "5@CT"}},
        {"bypass 7", 2, 1, 7, u"B4横", {"52@B4R.Special", "5@CT"}},
        {"the model number does not matter", 0, 1, 3, u"B3横", {"51@B3.Special"}},
    };
    for (const Size_Case& c : cases) check(c);
}

// Which sources get the cut depends on the model group, and CanDoOrb has its own range: source 12
// is cut and 13 is not. A user size on CanDoOrb source 8 still gets the cut, whereas model 1
// expects nothing for it on source 16.
TEST(Paper_Size_Commands, CutSheetSources) {
    const Size_Case cases[] = {
        {"other models", 0, 0, 6, u"A3縦", {"5@CT"}},
        {"other models, user size", 1, 0, 16, u"UserDefined", {}},
        {"other models, not a cut sheet", 0, 0, 2, u"Letter", {}},
        {"model 6", 6, 0, 7, u"Letter", {"5@CT"}},
        {"model 6, not a cut sheet", 6, 0, 9, u"Letter", {}},
        {"model 4", 9, 0, 14, u"Letter", {"5@CT"}},
        {"model 7", 12, 0, 21, u"Letter", {"5@CT"}},
        {"CanDoOrb, even a user size", 2, 1, 8, u"UserDefined", {"5@CT"}},
        {"CanDoOrb", 3, 1, 12, u"Letter", {"5@CT"}},
        {"CanDoOrb, not a cut sheet", 3, 1, 13, u"Letter", {}},
    };
    for (const Size_Case& c : cases) check(c);
}

// The first number follows the prefix ?5 directly: ?5420,594,T reads as ?5, then 420, then 594.
// CanDoOrb swaps the two, giving ?5594,420,T for the same user size. The order against 5@CT
// matters too: under CanDoOrb a user size sends its extent before the cut, A1x2 after it. Rotated
// sheets end in R instead of T and have no cut.
TEST(Paper_Size_Commands, SizeExtents) {
    const Size_Case cases[] = {
        {"worked example, bypass user size", 0, 0, 3, u"UserDefined", {"?5420,594,T"}},
        {"rotated sheet, truncated", 0, 0, 8, u"A3_縦", {"?5297,420,R"}},
        {"rotated sheet, model 6", 6, 0, 15, u"A1縦", {"?5594,841,R"}},
        {"rotated sheet, model 7", 11, 0, 19, u"A1縦", {"?5594,841,R"}},
        {"rotated sheet, model 4", 4, 0, 13, u"A1縦", {"?5594,841,R"}},
        {"a cut sheet, not a rotated one", 4, 0, 11, u"A1縦", {"5@CT"}},
        {"CanDoOrb has no rotated sheet", 2, 1, 14, u"A1縦", {}},
        {"A1x2 bypass: custom size, no cut", 1, 0, 4, u"A1x2", {"?5594,1682,T"}},
        {"A1_x_2 counts like A1x2", 1, 0, 4, u"A1_x_2", {}},  // no size record: no extent
        {"A0x2 on the bypass is cut, no custom size", 7, 0, 5, u"A0x2_Long", {"5@CT"}},
        {"CanDoOrb A1x2: cut first, then the custom size, Y before X", 2, 1, 4, u"A1x2",
         {"5@CT", "?51682,594,T"}},
        {"CanDoOrb user size: custom size first, then the cut", 3, 1, 6, u"UserDefined",
         {"?5594,420,T", "5@CT"}},
        {"the extent comes from the size name as given", 2, 1, 5, u"User-Banner", {"?51200,100,T", "5@CT"}},
    };
    for (const Size_Case& c : cases) check(c);
}

// Only the extent depends on the size records. A missing record drops the ? command and leaves the
// cut in place, as the CanDoOrb cases show, and a null pointer has the same effect as an empty
// set.
TEST(Paper_Size_Commands, WithoutSizeRecordsNoExtentIsSent) {
    const HT_Media_Capabilities none;
    check({"rotated sheet", 0, 0, 8, u"A3_縦", {}}, &none);
    check({"bypass user size", 1, 0, 3, u"UserDefined", {}}, &none);
    check({"CanDoOrb bypass user size keeps its cut", 2, 1, 4, u"UserDefined", {"5@CT"}}, &none);
    check({"no capabilities", 2, 1, 4, u"UserDefined", {"5@CT"}}, nullptr);
}

// -1 is the index given to a source name that is not recognised, and 22 is the first one past P21.
// The user size is chosen because on a valid bypass source it would send an extent.
TEST(Paper_Size_Commands, NoSourceSendsOnlyTheEntryIntoHpgl2) {
    for (std::int32_t orb : {0, 1})
        for (std::int32_t source : {-1, 22, 1000}) check({"no source", 7, orb, source, u"UserDefined", {}});
}

}  // namespace
