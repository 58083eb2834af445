// The paper-source tables, regular and irregular, built from each row's list of sources: a roll
// (R with its roll selection r, or R alone) or a sheet feeder (S with its feeder t).
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "host/ht_string.h"
#include "jobticket/model_option_tables.h"
#include "number_set.h"

namespace jobticket {

namespace {

// The meaning of number depends on roll, so 4 is roll selection 4 in one case and feeder 4 in the
// other.
struct Source {
    bool roll;
    int number;  // roll selection (0: none) or sheet feeder
};

constexpr Source roll(int r) { return {true, r}; }
constexpr Source sheet(int t) { return {false, t}; }

// R is a roll without a selection: source_command leaves out the "MS-1,46" part for it, unlike for
// R1 to R4.
constexpr Source R = roll(0), R1 = roll(1), R2 = roll(2), R3 = roll(3), R4 = roll(4);
constexpr Source S1 = sheet(1), S2 = sheet(2), S4 = sheet(4), S5 = sheet(5), S6 = sheet(6), S7 = sheet(7),
                 S8 = sheet(8), S9 = sheet(9), S10 = sheet(10), S11 = sheet(11), S12 = sheet(12),
                 S13 = sheet(13), S14 = sheet(14);

// Sources 0, 1, 2, ... of each row; the end string follows the last.
constexpr Source rows_0_5[] = {R1, R2, R3, S7, S7, S7, S1, S2, S4, S5, S6, S8, S9, S10, S11, S12, S13, S14};
// The same as the first 15 sources of rows_0_5; the last three feeders are absent.
constexpr Source row_1[] = {R1, R2, R3, S7, S7, S7, S1, S2, S4, S5, S6, S8, S9, S10, S11};
constexpr Source row_2[] = {R, R, R, R, S7, S7, S7, S7, S2, S4, S5};
// Row 2 with feeders 8 and 9 added at the end.
constexpr Source rows_3_10[] = {R, R, R, R, S7, S7, S7, S7, S2, S4, S5, S8, S9};
// Position is the source index, so R4 in second place means that source 1 selects roll 4 and
// source 2 selects roll 2.
constexpr Source rows_4_8_9_13_14[] = {R1, R4, R2, R3, S7, S7, S7, S7, S1, S2, S4, S5, S6, S8, S9};
constexpr Source row_6[] = {R1, R4, R2, R3, S7, S7, S7, S1, S2, S4, S5, S6, S8, S9, S10, S11};
// Feeders may repeat, since several source indexes can lead to the same one: feeder 9 is source 14
// and 20, feeder 10 is source 15 and 21. Removing a repeat would shift the indexes after it and
// shorten the row.
constexpr Source rows_7_11_12[] = {R1, R4, R2, R3, S7, S7, S7, S7, S1, S2, S4, S5,
                                   S6, S8, S9, S10, S11, S12, S13, S14, S9, S10};

// The span refers to one of the constant arrays above, which last as long as the program.
struct Source_Row {
    Number_Set models;
    std::span<const Source> sources;
};

constexpr Source_Row source_rows[] = {
    {{0, 5}, rows_0_5},
    {{1}, row_1},
    {{2}, row_2},
    {{3, 10}, rows_3_10},
    {{4, 8, 9, 13, 14}, rows_4_8_9_13_14},
    {{6}, row_6},
    {{7, 11, 12}, rows_7_11_12},
};

// Row 0 of the regular table heads its sheet entries with 3 too, except these feeders.
constexpr int row_0_device = 0;
// Only device 0 is affected. Device 5 uses the same source list, yet its regular sheet entries all
// get 1.
constexpr Number_Set row_0_feeders_with_1 = {4, 8, 11, 14};

// The c of the head "MS-1,43," c ";".
std::u16string_view head_code(Paper_Source_Table table, std::int32_t device_id, Source source) {
    // The irregular table differs from the regular one for rolls with a selection, which get
    // "5,1"; a plain R gets "3" in both.
    if (source.roll) return table == Paper_Source_Table::irregular && source.number != 0 ? u"5,1" : u"3";
    if (table == Paper_Source_Table::regular && device_id == row_0_device &&
        !row_0_feeders_with_1.contains(source.number))
        return u"3";
    return u"1";
}

// For device 0, source 0 (R1) gives "MS-1,43,3;MS-1,25,2;MS-1,46,1;" in the regular table and
// begins "MS-1,43,5,1;" in the irregular one. Source 3 (feeder 7) gives
// "MS-1,43,3;MS-1,24,7;MS-1,25,1;" in the regular table.
std::u16string source_command(Paper_Source_Table table, std::int32_t device_id, Source source) {
    HT_String text;
    text.Format(u"MS-1,43,%s;", head_code(table, device_id, source));
    if (!source.roll) return text.concatenate(HT_String().Format(u"MS-1,24,%d;MS-1,25,1;", source.number)).text();
    text.concatenate(u"MS-1,25,2;");
    if (source.number != 0) text.concatenate(HT_String().Format(u"MS-1,46,%d;", source.number));
    return text.text();
}

// An empty span covers both a device id out of range and a model without a row, so callers need no
// separate check.
std::span<const Source> sources_of(std::int32_t device_id) {
    if (device_id < 0 || device_id >= model_count) return {};
    const Source_Row* row = row_for_model(source_rows, device_id);
    return row ? row->sources : std::span<const Source>();
}

using Command_Row = std::vector<std::u16string>;
using Command_Table = std::array<Command_Row, model_count>;

// Commands are appended in the order of the source list, so a command's position equals its source
// index. A model without sources keeps an empty row.
Command_Table build_table(Paper_Source_Table table) {
    Command_Table commands;
    for (std::int32_t device_id = 0; device_id < model_count; ++device_id)
        for (Source source : sources_of(device_id))
            commands[static_cast<std::size_t>(device_id)].push_back(source_command(table, device_id, source));
    return commands;
}

// The first call builds both tables, whichever is asked for. They are never changed afterwards, so
// references into them stay valid.
const Command_Table& command_table(Paper_Source_Table table) {
    static const Command_Table regular = build_table(Paper_Source_Table::regular);
    static const Command_Table irregular = build_table(Paper_Source_Table::irregular);
    return table == Paper_Source_Table::irregular ? irregular : regular;
}

}  // namespace

// The count is the same for the regular and the irregular table, because both are built from the
// same source list.
std::int32_t paper_source_count(std::int32_t device_id) {
    return static_cast<std::int32_t>(sources_of(device_id).size());
}

const std::u16string& paper_source_command(Paper_Source_Table table, std::int32_t device_id,
                                           std::int32_t source_index) {
    // Static because the function returns a reference, also when there is no command to give.
    static const std::u16string no_command;
    // The device id must be checked before it subscripts the array; the source index is then
    // checked against that model's own row.
    if (device_id < 0 || device_id >= model_count) return no_command;
    const Command_Row& row = command_table(table)[static_cast<std::size_t>(device_id)];
    if (source_index < 0 || static_cast<std::size_t>(source_index) >= row.size()) return no_command;
    return row[static_cast<std::size_t>(source_index)];
}

}  // namespace jobticket
