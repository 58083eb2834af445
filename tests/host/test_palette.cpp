// Palettes: entries and use counts, colour cubes and gray ramps installed into them, matching.
#include <gtest/gtest.h>

#include <vector>

#include "host/color_cube.h"
#include "host/gray_ramp.h"
#include "host/palette.h"

namespace {

// Takes ints so that test tables and computed grays need no casts of their own. Values must lie in
// 0 to 255, since the narrowing cast would wrap others: 256 would become 0.
HT_RGB32 rgb(int r, int g, int b) {
    return HT_RGB32::rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

TEST(Palette, SettingAnEntryCountsEachUse) {
    HT_Palette palette;
    EXPECT_EQ(0, palette.entry(5).use_count);
    palette.set_entry(5, rgb(1, 2, 3));
    palette.set_entry(5, rgb(4, 5, 6));
    // Setting an occupied entry replaces its colour but adds to its count, so two calls leave 2
    // uses and the second colour.
    EXPECT_EQ(2, palette.entry(5).use_count);
    EXPECT_EQ(rgb(4, 5, 6), palette.entry(5).color);
    palette.clear_entry(5);
    EXPECT_EQ(0, palette.entry(5).use_count);
}

TEST(ColorCube, SixLevelsAreEvenlySpacedWithRedSlowest) {
    HT_Color_Cube cube(6, 1.0, 0);
    std::vector<int> levels;
    for (int k = 0; k < 6; ++k) levels.push_back(cube.level_value(k));
    // Five equal steps span 0 to 255, so neighbouring levels differ by 255 / 5 = 51.
    EXPECT_EQ((std::vector<int>{0, 51, 102, 153, 204, 255}), levels);
    EXPECT_EQ(216, cube.count());
    EXPECT_EQ(rgb(0, 0, 0), cube.color(0));
    EXPECT_EQ(rgb(0, 0, 51), cube.color(1));
    EXPECT_EQ(rgb(0, 51, 0), cube.color(6));
    // With six levels the index is 36 * red + 6 * green + blue, counted in levels. Index 36 is
    // therefore red level 1 alone, and the last index, 215, is 36 * 5 + 6 * 5 + 5, which is white.
    EXPECT_EQ(rgb(51, 0, 0), cube.color(36));
    EXPECT_EQ(rgb(255, 255, 255), cube.color(215));
}

TEST(ColorCube, GammaBrightensTheInnerLevels) {
    HT_Color_Cube cube(3, 2.0, 0);
    EXPECT_EQ(0, cube.level_value(0));
    // The middle of three levels is 0.5, raised to 1 / gamma, giving 180.3 and rounded to 180. The
    // end levels 0 and 1 are unchanged by any positive gamma.
    EXPECT_EQ(180, cube.level_value(1));  // 255 * sqrt(0.5)
    EXPECT_EQ(255, cube.level_value(2));
}

TEST(ColorCube, InstallFillsFromTheStartIndexAndCountsEachEntryOnce) {
    HT_Palette palette;
    HT_Color_Cube cube(6, 1.0, 0);
    cube.set_start_index(8);
    ASSERT_TRUE(palette.install(cube));
    EXPECT_EQ(0, palette.entry(7).use_count);
    EXPECT_EQ(rgb(0, 0, 0), palette.entry(8).color);
    EXPECT_EQ(rgb(255, 255, 255), palette.entry(223).color);
    // The 216 colours occupy entries 8 to 8 + 216 - 1 = 223; the neighbours 7 and 224 must stay
    // unused.
    for (int i = 8; i <= 223; ++i) EXPECT_EQ(1, palette.entry(i).use_count) << i;
    EXPECT_EQ(0, palette.entry(224).use_count);
}

TEST(ColorCube, ACountBelowTheCubeFillsOnlyThatMany) {
    HT_Palette palette;
    HT_Color_Cube cube(6, 1.0, 0);
    cube.set_start_index(250);
    cube.set_count(6);
    ASSERT_TRUE(palette.install(cube));
    // Six colours from entry 250 end exactly at 255. The last is cube index 5, blue level 5 with
    // no red or green, so the cube is cut short and not rescaled to the smaller count.
    EXPECT_EQ(rgb(0, 0, 255), palette.entry(255).color);
    EXPECT_EQ(0, palette.entry(249).use_count);
}

TEST(ColorCube, InvalidCubesInstallNothing) {
    struct Case {
        int levels;
        double gamma;
        int flags, start, count;
    };
    // Each row breaks one rule, or sits just past a limit: start 41 with 216 colours would end at
    // entry 256, and two levels give 2 * 2 * 2 = 8 colours, one fewer than the 9 asked for.
    const Case cases[] = {
        {1, 1.0, 0, 0, 1},     // a single level
        {6, 0.0, 0, 0, 216},   // no gamma
        {6, 1.0, 1, 0, 216},   // flags
        {6, 1.0, 0, 41, 216},  // runs past entry 255
        {6, 1.0, 0, -1, 10},   // before entry 0
        {6, 1.0, 0, 0, 0},     // nothing to install
        {2, 1.0, 0, 0, 9},     // more than the cube holds
        {7, 1.0, 0, 0, 343},   // the whole 7-level cube does not fit
    };
    for (const Case& c : cases) {
        HT_Color_Cube cube(c.levels, c.gamma, c.flags);
        cube.set_start_index(c.start);
        cube.set_count(c.count);
        HT_Palette palette;
        EXPECT_FALSE(cube.validate()) << c.levels << " " << c.start << " " << c.count;
        EXPECT_FALSE(palette.install(cube));
        // A refused cube must leave the whole palette unused, so a cube that partly fits may not
        // be written up to the point where it runs out of entries.
        for (int i = 0; i < HT_Palette::size; ++i) ASSERT_EQ(0, palette.entry(i).use_count);
    }
}

TEST(GrayRamp, StepsRunFromBlackToWhite) {
    // The gray of a step is step * 255 / (count - 1), rounded to nearest. For 32 steps, step 3
    // gives 24.7 and becomes 25, while step 2 gives 16.5 less a little and becomes 16.
    const std::pair<int, std::vector<std::pair<int, int>>> cases[] = {
        {32, {{0, 0}, {1, 8}, {2, 16}, {3, 25}, {16, 132}, {30, 247}, {31, 255}}},
        {256, {{0, 0}, {1, 1}, {128, 128}, {255, 255}}},
        {2, {{0, 0}, {1, 255}}},
    };
    for (const auto& [count, steps] : cases) {
        HT_Gray_Ramp ramp(count, 1.0, 0);
        for (auto [step, gray] : steps) EXPECT_EQ(rgb(gray, gray, gray), ramp.color(step)) << count << " " << step;
    }
}

TEST(GrayRamp, InstallFillsFromTheStartIndex) {
    HT_Palette palette;
    HT_Gray_Ramp ramp(32, 1.0, 0);
    // Entry 224 is the last start that fits 32 steps, because 224 + 32 - 1 = 255.
    ramp.set_start_index(224);
    ASSERT_TRUE(palette.install(ramp));
    EXPECT_EQ(0, palette.entry(223).use_count);
    EXPECT_EQ(rgb(0, 0, 0), palette.entry(224).color);
    EXPECT_EQ(rgb(255, 255, 255), palette.entry(255).color);
    EXPECT_EQ(1, palette.entry(240).use_count);
}

TEST(GrayRamp, InvalidRampsInstallNothing) {
    // The fields are count, gamma, flags and start. The last two rows each miss by one entry: 225
    // + 32 and 1 + 256 both pass the end of the palette.
    const std::tuple<int, double, int, int> cases[] = {
        {1, 1.0, 0, 0}, {257, 1.0, 0, 0}, {32, -1.0, 0, 0}, {32, 1.0, 2, 0}, {32, 1.0, 0, 225}, {256, 1.0, 0, 1}};
    for (auto [count, gamma, flags, start] : cases) {
        HT_Gray_Ramp ramp(count, gamma, flags);
        ramp.set_start_index(start);
        HT_Palette palette;
        EXPECT_FALSE(palette.install(ramp)) << count << " " << start;
        EXPECT_EQ(0, palette.entry(255).use_count);
    }
}

TEST(Palette, InstallingAPaletteTakesColoursAndUseCounts) {
    HT_Palette source;
    source.set_entry(3, rgb(9, 8, 7));
    source.set_entry(3, rgb(9, 8, 7));
    HT_Palette palette;
    palette.set_entry(4, rgb(1, 1, 1));
    palette.install(source);
    EXPECT_EQ(2, palette.entry(3).use_count);
    EXPECT_EQ(rgb(9, 8, 7), palette.entry(3).color);
    // Installing a palette replaces the whole table instead of merging, so an entry in use before
    // the call but unused in the source ends up unused.
    EXPECT_EQ(0, palette.entry(4).use_count);
}

TEST(Palette, ClosestMatchOnlyAmongEntriesInUse) {
    HT_Palette palette;
    // With no entry in use there is no candidate, and -1 is returned even though an unused entry
    // might hold black.
    EXPECT_EQ(-1, palette.closest_match(rgb(0, 0, 0), false));
    palette.set_entry(10, rgb(250, 0, 0));
    palette.set_entry(20, rgb(0, 0, 250));
    palette.set_entry(30, rgb(0, 0, 250));
    palette.clear_entry(10);
    // Close to pure red but not equal to it, so the same query finds entry 11 when near matches
    // are allowed and -1 when an exact one is required.
    palette.set_entry(11, rgb(240, 10, 0));
    struct Case {
        HT_RGB32 color;
        bool exact;
        int expected;
    };
    const Case cases[] = {
        {rgb(255, 0, 0), false, 11},  // entry 10 was cleared: not a candidate
        {rgb(255, 0, 0), true, -1},
        {rgb(0, 0, 250), true, 20},   // of two equal entries, the first
        {rgb(0, 0, 200), false, 20},
        {rgb(240, 10, 0), true, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, palette.closest_match(c.color, c.exact)) << int(c.color.r) << " " << c.exact;
}

}  // namespace
