// The regular and irregular paper-source tables.
#include <gtest/gtest.h>

#include <climits>

#include "host/ht_string.h"
#include "jobticket/model_option_tables.h"

namespace {

using namespace jobticket;
constexpr Paper_Source_Table regular = Paper_Source_Table::regular;
constexpr Paper_Source_Table irregular = Paper_Source_Table::irregular;

// The expected command is narrow text, as the table's result is converted to UTF-8 before the
// comparison.
struct Source_Case {
    Paper_Source_Table table;
    std::int32_t device_id, source_index;
    const char* command;  // "" for none
};

// The tables differ in the part after 43: roll 0 of row 0 has 3 in the regular table and 5,1 in
// the irregular one, with the rest unchanged. The numbers after 46 and 24 do not follow the source
// index and must be looked up by row: source 1 gives 46,2 in row 1 but 46,4 in row 6, and in row 0
// source 3 gives 24,7 while source 6 gives 24,1.
TEST(Paper_Source_Table, Commands) {
    const Source_Case cases[] = {
        // The examples of the tables' notation.
        {regular, 0, 0, "MS-1,43,3;MS-1,25,2;MS-1,46,1;"},
        {irregular, 4, 1, "MS-1,43,5,1;MS-1,25,2;MS-1,46,4;"},
        {regular, 2, 4, "MS-1,43,1;MS-1,24,7;MS-1,25,1;"},
        {irregular, 2, 4, "MS-1,43,1;MS-1,24,7;MS-1,25,1;"},
        // Row 0 heads its sheets with 3, except feeders 4, 8, 11 and 14; row 5, same list, with 1.
        {regular, 0, 3, "MS-1,43,3;MS-1,24,7;MS-1,25,1;"},
        {regular, 0, 6, "MS-1,43,3;MS-1,24,1;MS-1,25,1;"},
        {regular, 0, 8, "MS-1,43,1;MS-1,24,4;MS-1,25,1;"},
        {regular, 0, 11, "MS-1,43,1;MS-1,24,8;MS-1,25,1;"},
        {regular, 0, 14, "MS-1,43,1;MS-1,24,11;MS-1,25,1;"},
        {regular, 0, 16, "MS-1,43,3;MS-1,24,13;MS-1,25,1;"},
        {regular, 0, 17, "MS-1,43,1;MS-1,24,14;MS-1,25,1;"},
        {regular, 5, 6, "MS-1,43,1;MS-1,24,1;MS-1,25,1;"},
        {regular, 5, 0, "MS-1,43,3;MS-1,25,2;MS-1,46,1;"},
        // The irregular table: 5,1 for rolls with a selection, 3 for rolls without, 1 for sheets.
        {irregular, 0, 0, "MS-1,43,5,1;MS-1,25,2;MS-1,46,1;"},
        {irregular, 0, 6, "MS-1,43,1;MS-1,24,1;MS-1,25,1;"},
        {irregular, 0, 3, "MS-1,43,1;MS-1,24,7;MS-1,25,1;"},
        {regular, 2, 3, "MS-1,43,3;MS-1,25,2;"},
        {irregular, 3, 0, "MS-1,43,3;MS-1,25,2;"},
        {regular, 3, 12, "MS-1,43,1;MS-1,24,9;MS-1,25,1;"},
        {regular, 6, 1, "MS-1,43,3;MS-1,25,2;MS-1,46,4;"},
        {irregular, 6, 3, "MS-1,43,5,1;MS-1,25,2;MS-1,46,3;"},
        {regular, 6, 15, "MS-1,43,1;MS-1,24,11;MS-1,25,1;"},
        {regular, 7, 19, "MS-1,43,1;MS-1,24,14;MS-1,25,1;"},
        {regular, 11, 20, "MS-1,43,1;MS-1,24,9;MS-1,25,1;"},
        {irregular, 12, 21, "MS-1,43,1;MS-1,24,10;MS-1,25,1;"},
        {regular, 13, 14, "MS-1,43,1;MS-1,24,9;MS-1,25,1;"},
        {regular, 1, 1, "MS-1,43,3;MS-1,25,2;MS-1,46,2;"},
        // End strings and past them.
        {regular, 14, 15, ""},
        {regular, 1, 15, ""},
        {irregular, 2, 11, ""},
        {regular, 0, -1, ""},
        {regular, 0, INT_MAX, ""},
    };
    for (const Source_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.table == regular ? "regular" : "irregular") << " row " << c.device_id
                                        << " source " << c.source_index);
        // An empty result compares equal to "", so the cases at and past the end need no branch of
        // their own.
        EXPECT_EQ(c.command, HT_Utf8(paper_source_command(c.table, c.device_id, c.source_index)));
    }
}

// These three rows have 22 sources, so 21 is their last index and 22 their end string. Both tables
// are checked because they must agree on which sources exist; a source present in one only would
// lose its command when the other table is used.
TEST(Paper_Source_Table, SourceTwentyOneExistsOnlyInRowsSevenElevenAndTwelve) {
    for (std::int32_t id = 0; id < model_count; ++id) {
        // A model that gains a source 21 has to be added to this condition.
        const bool has = id == 7 || id == 11 || id == 12;
        EXPECT_EQ(has, !paper_source_command(regular, id, 21).empty()) << id;
        EXPECT_EQ(has, !paper_source_command(irregular, id, 21).empty()) << id;
        EXPECT_TRUE(paper_source_command(regular, id, 22).empty()) << id;
    }
}

}  // namespace
