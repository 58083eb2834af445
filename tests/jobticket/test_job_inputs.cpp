// The job inputs: source index from the source name, standard-roll flag from the media type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/ht_string.h"
#include "jobticket/read_job_inputs.h"

namespace {

using namespace jobticket;

// The match is whole and case-sensitive, with one spelling per index: no leading zero, sign or
// blank. P21 is the highest name accepted, so P22 and P100 give -1 like any unrelated name, and so
// does the empty string.
TEST(Job_Inputs, SourceIndexOnlyForTheExactNamesP0ToP21) {
    const std::pair<std::u16string, std::int32_t> cases[] = {
        {u"P0", 0},    {u"P1", 1},   {u"P9", 9},    {u"P10", 10},  {u"P21", 21}, {u"P22", -1},
        {u"P00", -1},  {u"P01", -1}, {u"p1", -1},   {u"P", -1},    {u"", -1},    {u" P1", -1},
        {u"P1 ", -1},  {u"P-1", -1}, {u"P100", -1}, {u"Roll1", -1},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(index, media_source_index(name)) << HT_Utf8(name);
}

// A row's position in the list below is its Device_ID. Row 6 is {1, 3}, so Roll_Standard3 is
// expected to count there and Roll_Standard5 is not.
TEST(Job_Inputs, StandardRollNamesByModel) {
    // Which of Roll_Standard1, 3, 5, 7 mark a standard roll, by Device_ID 0 to 14.
    const std::vector<int> accepted[] = {
        {1}, {1, 3}, {1, 3, 5}, {1, 3, 5}, {1, 5}, {1}, {1, 3}, {1, 5}, {1, 5, 7}, {1, 5, 7},
        {1, 3, 5}, {1, 5}, {1, 5}, {1, 5, 7}, {1, 5, 7},
    };
    // The bound must equal the number of rows in accepted, as the index is not checked; a new
    // model needs a new row as well.
    for (std::int32_t id = 0; id < 15; ++id) {
        for (int n : {1, 3, 5, 7}) {
            const bool expected = std::find(accepted[id].begin(), accepted[id].end(), n) != accepted[id].end();
            // Adding n to u'0' gives the right character for one digit only: 5 becomes u'5', but
            // 10 would not become "10".
            const std::u16string name = u"Roll_Standard" + std::u16string(1, static_cast<char16_t>(u'0' + n));
            EXPECT_EQ(expected, is_standard_roll(id, name)) << "Device_ID " << id << " Roll_Standard" << n;
        }
    }
}

TEST(Job_Inputs, StandardRollNamesCompareWhole) {
    for (std::u16string name : {u"roll_standard1", u"Roll_Standard1 ", u"Roll_Standard", u"Roll_Standard11", u""})
        EXPECT_FALSE(is_standard_roll(8, name)) << HT_Utf8(name);
    for (std::int32_t id : {-1, 15, 1000}) EXPECT_FALSE(is_standard_roll(id, u"Roll_Standard1")) << id;
}

// One Job_Inputs serves three reads in a row, so a reader that left a field untouched would show
// the previous value.
TEST(Job_Inputs, ReadFromTheMediaConfiguration) {
    HT_Media_Configuration media;
    media.source_name = u"P3";
    media.media_type_name = u"Roll_Standard3";
    Custom_Settings settings;
    settings.device_id = 6;
    Job_Inputs inputs;
    read_media_source_index(inputs, &media);
    read_roll_media(inputs, settings, &media);
    EXPECT_EQ(3, inputs.source_index);
    EXPECT_TRUE(inputs.roll_media);

    media.source_name = u"Manual";
    media.media_type_name = u"Roll_Standard7";
    read_media_source_index(inputs, &media);
    read_roll_media(inputs, settings, &media);
    EXPECT_EQ(-1, inputs.source_index);
    EXPECT_FALSE(inputs.roll_media);  // the flag is cleared, not kept from the last job

    // Start from values that differ from the expected ones, so that a null media must write -1 and
    // false itself.
    inputs = {5, true, u""};
    read_media_source_index(inputs, nullptr);
    read_roll_media(inputs, settings, nullptr);
    EXPECT_EQ(-1, inputs.source_index);
    EXPECT_FALSE(inputs.roll_media);
}

}  // namespace
