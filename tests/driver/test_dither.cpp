// Ordered dithering: the threshold matrix and tone curve as fixed, the mask table built from
// them, rows into planes (words, phase, partial words, gray) and gray bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/dither.h"
#include "vector_targets.h"

namespace trv8::test {
namespace {

dither::Table built_table() {
    dither::Table t;
    dither::build_table(t);
    return t;
}

// The planes of n pixels of one value (all three components), matrix row `row`.
struct Dithered {
    std::vector<std::uint8_t> components[3], planes[3];
};
Dithered dither_row(std::vector<std::uint8_t> first, std::vector<std::uint8_t> second, std::vector<std::uint8_t> third,
                    std::int32_t row, bool color) {
    Dithered d{{std::move(first), std::move(second), std::move(third)}, {}};
    const std::size_t n = d.components[0].size();
    for (auto& p : d.planes) p.assign(dither::plane_bytes(n) + 4, 0xAA);  // 0xAA: never written
    std::uint8_t* const c[3] = {d.components[0].data(), d.components[1].data(), d.components[2].data()};
    std::uint8_t* const p[3] = {d.planes[0].data(), d.planes[1].data(), d.planes[2].data()};
    dither::to_planes(built_table(), row, n, color, c, p);
    return d;
}
Dithered dither_gray(std::size_t n, std::uint8_t value, std::int32_t row) {
    std::vector<std::uint8_t> v(n, value);
    return dither_row(v, v, v, row, true);
}
std::uint16_t first_word(const std::vector<std::uint8_t>& plane) {
    return static_cast<std::uint16_t>(plane[0] << 8 | plane[1]);
}

TEST(Dither, ThresholdMatrixHoldsEveryLevelOnceFromAnEightByEightPattern) {
    std::vector<int> all;
    for (const auto& row : dither::threshold) all.insert(all.end(), std::begin(row), std::end(row));
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(i + 1, all[static_cast<std::size_t>(i)]);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(dither::threshold[r][c] + 1, dither::threshold[r][c + 8]) << r << "," << c;
            EXPECT_EQ(dither::threshold[r][c] + 2, dither::threshold[r + 8][c]) << r << "," << c;
        }
    const int corners[][3] = {{0, 0, 1}, {0, 1, 209}, {5, 0, 253}, {13, 8, 256}, {15, 15, 136}, {7, 7, 133}};
    for (auto [r, c, v] : corners) EXPECT_EQ(v, dither::threshold[r][c]) << r << "," << c;
}

TEST(Dither, ToneCurveLightensMidTones) {
    const int points[][2] = {{0, 0},     {1, 3},     {3, 12},    {64, 123},  {108, 170}, {109, 170},
                             {110, 171}, {128, 187}, {192, 228}, {193, 229}, {254, 254}, {255, 255}};
    for (auto [v, t] : points) EXPECT_EQ(t, dither::tone[v]) << v;
    for (int v = 0; v < 255; ++v) EXPECT_LE(dither::tone[v], dither::tone[v + 1]) << v;
}

TEST(Dither, TableSetsBitKWhereTheLevelReachesTheThreshold) {
    const dither::Table t = built_table();
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(0, t[r][0]);
        EXPECT_EQ(0xFFFF, t[r][255]);
        for (int i = 1; i <= 254; ++i)
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(i >= dither::threshold[r][k], (t[r][i] >> (15 - k)) & 1) << r << " " << i << " " << k;
    }
    const struct {
        int row, level;
        std::uint16_t word;
    } cases[] = {{0, 68, 0xA0A0}, {0, 1, 0x8000}, {8, 1, 0}, {8, 3, 0x8000}, {8, 4, 0x8080}, {13, 254, 0x7F7F}};
    for (auto c : cases) EXPECT_EQ(c.word, t[c.row][c.level]) << c.row << " " << c.level;
}

// Every value at every position of a word in every matrix row, colour and monochrome, whole
// words and a short last one: each pixel's bit is the table's bit for the value's level.
TEST(Dither, EveryPixelTakesTheTablesBitForItsLevel) {
    const dither::Table t = built_table();
    const std::size_t n = 16 * 256 + 9;  // value v at every position of word v, then 9 more
    std::vector<std::uint8_t> first(n), second(n), third(n);
    for (std::size_t k = 0; k < n; ++k) {
        first[k] = static_cast<std::uint8_t>(k / 16 + k % 16 * 17);
        second[k] = static_cast<std::uint8_t>(k / 16);
        third[k] = static_cast<std::uint8_t>(k * 97 + 5);
    }
    for_each_vector_target([&] {
        for (std::int32_t row = 0; row < 16; ++row)
            for (bool color : {true, false}) {
                const Dithered d = dither_row(first, second, third, row, color);
                for (std::size_t k = 0; k < n; ++k)
                    for (int j = 0; j < 3; ++j) {
                        const std::uint8_t value = color ? std::vector<std::uint8_t>{first[k], second[k], third[k]}[std::size_t(j)]
                                                         : dither::gray(first[k], second[k], third[k]);
                        const int level = 255 - dither::tone[value];
                        const bool ink = (t[std::size_t(row)][std::size_t(level)] >> (15 - k % 16)) & 1;
                        ASSERT_EQ(ink, (d.planes[j][k / 8] >> (7 - k % 8)) & 1)
                            << "row " << row << " colour " << color << " pixel " << k << " plane " << j;
                    }
            }
    });
}

// Pixels of three and four bytes (the fourth left out) at lengths around the vector widths, in
// every matrix row, colour and monochrome, with every instruction set: the planes of the same
// pixels as component rows (checked against the table above), whether all are white, their
// gray bytes and their three colour bytes.
TEST(Dither, InterleavedPixelsGiveWhatComponentRowsGive) {
    const dither::Table t = built_table();
    const dither::Ink_Limits limits = dither::ink_limits(t);
    std::vector<std::size_t> lengths(70);
    for (std::size_t n = 0; n < lengths.size(); ++n) lengths[n] = n;
    lengths.push_back(16 * 256 + 9);
    for (std::size_t n : lengths)
        for (bool white : {false, true}) {
            std::vector<std::uint8_t> c[3], four(4 * n), three(3 * n);
            for (std::size_t k = 0; k < n; ++k)
                for (std::size_t j = 0; j < 3; ++j) {
                    const auto v = white ? std::uint8_t{255} : static_cast<std::uint8_t>(k * (j + 3) * 37 / 5 + j);
                    c[j].push_back(v);
                    three[3 * k + j] = four[4 * k + j] = v;
                    four[4 * k + 3] = static_cast<std::uint8_t>(k);
                }
            // What the component rows give, in each matrix row, colour and monochrome.
            std::vector<std::vector<std::uint8_t>> expected;
            for (std::int32_t row = 0; row < 16; ++row)
                for (bool color : {true, false})
                    for (int j = 0; j < 3; ++j) {
                        std::vector<std::uint8_t> copies[3] = {c[0], c[1], c[2]}, planes[3];
                        for (auto& plane : planes) plane.assign(dither::plane_bytes(n), 0);
                        std::uint8_t* const from[3] = {copies[0].data(), copies[1].data(), copies[2].data()};
                        std::uint8_t* const to[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
                        dither::to_planes(t, row, n, color, from, to);
                        expected.emplace_back(planes[j].begin(), planes[j].begin() + long((n + 7) / 8));
                    }
            for_each_vector_target([&] {
                for (const auto* pixels : {&three, &four}) {
                    const dither::Pixels p{{pixels->data(), nullptr, nullptr}, pixels == &four ? 4u : 3u};
                    std::size_t e = 0;
                    for (std::int32_t row = 0; row < 16; ++row)
                        for (bool color : {true, false}) {
                            std::vector<std::uint8_t> planes[3];
                            for (auto& plane : planes) plane.assign(dither::plane_bytes(n), 0);
                            std::uint8_t* const to[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
                            ASSERT_EQ(white || n == 0, dither::pixels_to_planes(limits, row, n, color, p, to)) << n;
                            for (int j = 0; j < 3; ++j, ++e) {
                                if (!color && j > 0) continue;  // monochrome fills the first plane only
                                ASSERT_TRUE(std::equal(expected[e].begin(), expected[e].end(), planes[j].begin()))
                                    << n << " row " << row << " colour " << color << " plane " << j << " bytes "
                                    << p.bytes_per_pixel;
                            }
                        }
                }
                std::vector<std::uint8_t> gray(n), rgb(3 * n);
                dither::pixels_to_gray(n, {{four.data(), nullptr, nullptr}, 4}, gray.data());
                for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(dither::gray(c[0][k], c[1][k], c[2][k]), gray[k]) << n;
                dither::pixels_to_rgb(n, {{four.data(), nullptr, nullptr}, 4}, rgb.data());
                EXPECT_EQ(three, rgb) << n;
            });
        }
}

// Gray is exact for every weighted sum, with every instruction set.
// One component short of white anywhere in a row of pixels of three or four bytes, in colour
// and monochrome, with every instruction set: the row is not blank.
TEST(Dither, OneComponentShortOfWhiteAnywhereMakesTheRowNotBlank) {
    const dither::Ink_Limits limits = dither::ink_limits(built_table());
    const std::size_t n = 200;  // whole steps of the widest kernel and a rest
    for_each_vector_target([&] {
        for (const std::size_t bytes : {3u, 4u}) {
            std::vector<std::uint8_t> pixels(bytes * n, 255);
            std::vector<std::uint8_t> planes[3];
            for (auto& plane : planes) plane.assign(dither::plane_bytes(n), 0);
            std::uint8_t* const to[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
            const dither::Pixels p{{pixels.data(), nullptr, nullptr}, bytes};
            for (bool color : {true, false}) {
                ASSERT_TRUE(dither::pixels_to_planes(limits, 0, n, color, p, to));
                for (std::size_t k = 0; k < n; ++k)
                    for (std::size_t j = 0; j < 3; ++j) {
                        pixels[bytes * k + j] = 254;
                        ASSERT_FALSE(dither::pixels_to_planes(limits, 0, n, color, p, to))
                            << "pixel " << k << " component " << j << " bytes " << bytes << " colour " << color;
                        pixels[bytes * k + j] = 255;
                    }
            }
        }
    });
}

TEST(Dither, GrayOfEveryValueOfEachComponent) {
    for_each_vector_target([] {
        std::vector<std::uint8_t> pixels;
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; b += 5) pixels.insert(pixels.end(), {std::uint8_t(a), std::uint8_t(b), std::uint8_t(255 - a)});
        const std::size_t n = pixels.size() / 3;
        std::vector<std::uint8_t> gray(n);
        dither::pixels_to_gray(n, {{pixels.data(), nullptr, nullptr}, 3}, gray.data());
        for (std::size_t k = 0; k < n; ++k)
            ASSERT_EQ(dither::gray(pixels[3 * k], pixels[3 * k + 1], pixels[3 * k + 2]), gray[k]) << k;
    });
}

TEST(Dither, WordsByValueAndRow) {
    const struct {
        std::uint8_t value;
        std::int32_t row;
        std::uint16_t word;
    } cases[] = {
        {128, 0, 0xA0A0},                                        // tone 187: level 68 inks thresholds 1, 33, 2 and 34
        {128, 16, 0xA0A0},                                       // the phase is the row number's low four bits
        {254, 0, 0x8000},                                        // level 1: only threshold 1
        {254, 1, 0x0000},  {254, 17, 0x0000}, {255, 0, 0x0000},  // white never inks
        {0, 5, 0xFFFF},                                          // black always does
    };
    for (auto c : cases) {
        Dithered d = dither_gray(16, c.value, c.row);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c.word, first_word(d.planes[j])) << int(c.value) << " row " << c.row;
    }
}

TEST(Dither, ThePhaseAdvancesWithTheRow) {
    // Value 128 is level 68 in every row; the row number picks the matrix row.
    std::vector<std::uint16_t> words;
    for (std::int32_t row = 0; row < 32; ++row) {
        std::uint16_t expected = 0;
        for (int k = 0; k < 16; ++k)
            if (68 >= dither::threshold[row % 16][k]) expected = static_cast<std::uint16_t>(expected | 0x8000 >> k);
        words.push_back(first_word(dither_gray(16, 128, row).planes[0]));
        EXPECT_EQ(expected, words.back()) << row;
    }
    EXPECT_NE(words[0], words[1]);
}

TEST(Dither, TwentyPixelsFillTwoWordsAndClearTheTwoBytesAfter) {
    Dithered d = dither_gray(20, 0, 3);
    EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0xFF, 0xF0, 0x00, 0x00, 0x00, 0xAA}),
              std::vector<std::uint8_t>(d.planes[0].begin(), d.planes[0].begin() + 7));
}

TEST(Dither, ComponentsAreLeftWhite) {
    Dithered d = dither_row({0, 10, 20}, {30, 40, 50}, {60, 70, 80}, 0, true);
    for (const auto& c : d.components) EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255}), c);
}

TEST(Dither, ColourPlanesFollowTheirComponentsAndMonochromeTheGray) {
    // Red, green and blue pixels: each inks the two planes of the other components.
    Dithered color = dither_row({255, 0, 0}, {0, 255, 0}, {0, 0, 255}, 0, true);
    EXPECT_EQ(0x60, color.planes[0][0]);
    EXPECT_EQ(0xA0, color.planes[1][0]);
    EXPECT_EQ(0xC0, color.planes[2][0]);
    // As gray: red 76, green 150, blue 28, the same in every plane.
    std::vector<std::uint8_t> r{255, 0, 0}, g{0, 255, 0}, b{0, 0, 255};
    Dithered mono = dither_row(r, g, b, 0, false);
    std::vector<std::uint8_t> grays{dither::gray(255, 0, 0), dither::gray(0, 255, 0), dither::gray(0, 0, 255)};
    EXPECT_EQ((std::vector<std::uint8_t>{76, 150, 28}), grays);
    Dithered expected = dither_row(grays, grays, grays, 0, true);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(expected.planes[0], mono.planes[j]) << j;
}

TEST(Dither, GrayBytesWeighTheComponents) {
    std::vector<std::uint8_t> c0{255, 0, 0, 100, 255}, c1{0, 255, 0, 100, 255}, c2{0, 0, 255, 100, 255};
    const std::uint8_t* const c[3] = {c0.data(), c1.data(), c2.data()};
    std::vector<std::uint8_t> out(5);
    dither::to_gray(5, c, out.data());
    EXPECT_EQ((std::vector<std::uint8_t>{76, 150, 28, 100, 255}), out);
}

}  // namespace
}  // namespace trv8::test
