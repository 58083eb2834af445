/*
 * Checks that SimpleList keeps its 16-bit values in order through appends, removals at the head,
 * middle and tail, and a clear.
 */
#include <gtest/gtest.h>

#include "driver/simple_list.h"

namespace {

using Values = std::vector<std::uint16_t>;

TEST(SimpleList, AppendRemoveFirstMatchAndClear) {
    SimpleList list;
    for (std::uint16_t v : {7, 6, 5, 6}) list.append(v);
    EXPECT_EQ((Values{7, 6, 5, 6}), list.values());
    // The list holds two sixes; the first goes and the second stays.
    EXPECT_TRUE(list.remove(6));
    EXPECT_EQ((Values{7, 5, 6}), list.values());
    EXPECT_TRUE(list.remove(6));  // the tail
    EXPECT_TRUE(list.append(1));  // appends after the new tail
    EXPECT_EQ((Values{7, 5, 1}), list.values());
    EXPECT_TRUE(list.remove(7));  // the head
    EXPECT_EQ(5, list.front());
    EXPECT_FALSE(list.remove(9));
    EXPECT_EQ(2, list.count());
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.append(3));
    EXPECT_EQ((Values{3}), list.values());
}

TEST(SimpleList, AppendFailsCleanlyWhenTheHostIsOutOfMemory) {
    SimpleList list;
    list.append(1);
    // The very next allocation fails, so append must answer false and keep the existing value.
    HT_Allocation_Faults::fail_after(0);
    EXPECT_FALSE(list.append(2));
    HT_Allocation_Faults::clear();
    EXPECT_EQ((Values{1}), list.values());
}

}  // namespace
