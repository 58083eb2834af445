// The converters of shared images seen in what they send: two-colour rows in the image colour,
// in black under two-level raster or through the four-entry table; indexed rows through the
// renderer's palette or the one the host delivers, as indices or expanded; true colour.
#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Image_Converters : public Image_Test {};

// Black, white, a dark red and a transparent pixel.
const HT_RGB32 test_row[] = {HT_RGB32::rgb(0, 0, 0), HT_RGB32::rgb(255, 255, 255), HT_RGB32::rgb(100, 0, 0),
                             HT_RGB32::rgb(0, 0, 0, 0)};
// A one-row picture the host delivers as `test_row`: laid out right to left, since the host
// delivers a row from its right end.
HT_Smart_Pointer<HT_Shared_Image> test_picture() {
    return picture(4, 1, [](std::int32_t x, std::int32_t) { return test_row[3 - x]; });
}

TEST_F(Image_Converters, WhatEachConverterSends) {
    const Bytes ink{0, 0, 200}, black{0, 0, 0}, white{255, 255, 255}, red{102, 0, 0}, dark_red{100, 0, 0};
    const struct {
        const char* name;
        int system, quality, detail;
        int kind, marker;
        bool transparent, clip;
        std::vector<Bytes> sent;
    } cases[] = {
        {"two-colour bits in the image colour", 1, 6, 50, 0, 0, false, false, {ink, white, ink, white}},
        {"two-colour with a clip: the four-entry table", 1, 6, 50, 0, 0, false, true, {black, white, black, white}},
        {"transparent two-colour image of kind 1", 1, 4, 10, 1, 2, true, false, {ink, white, ink, white}},
        {"indexed, the palette the host delivers", 0, 6, 50, 3, 0, false, false, {black, white, red, white}},
        {"indexed, delivered palette expanded", 1, 3, 10, 3, 0, false, false, {black, white, red, white}},
        {"indexed, the renderer's palette", 0, 1, 50, 3, 0, false, false, {black, white, red, white}},
        {"indexed in colour system 2: two-colour bits", 2, 6, 50, 3, 0, false, false, {ink, white, ink, white}},
        {"true colour", 1, 6, 50, 3, 0, false, false, {black, white, dark_red, white}},
    };
    for (const auto& c : cases) {
        renew();
        configure({4, 3, c.system}, c.quality, c.detail, 0);
        start();
        auto image = test_picture();
        image->kind = c.kind;
        image->two_color_marker = c.marker;
        image->transparent = c.transparent;
        image->image_color[2] = 200;
        const HT_Rendition clip = clipped_to({{0, 0}, {3000, 0}, {3000, 5000}, {0, 5000}});
        draw(*image, c.clip ? &clip : nullptr);
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(1u, r.rows.size()) << c.name;
        ASSERT_FALSE(r.rows[0].empty()) << c.name;
        Bytes want;
        for (const Bytes& px : c.sent) want.insert(want.end(), px.begin(), px.end());
        Bytes got = r.rows[0][0];
        got.resize(12);  // one-bit rows carry whole bytes of pixels
        EXPECT_EQ(want, got) << c.name;
    }
}

TEST_F(Image_Converters, TwoLevelRasterSendsTwoColourImagesInBlack) {
    for (bool clip : {false, true}) {
        renew();
        configure({4, 5, 1}, 6, 50, 0);  // depth code 5: two-level raster, dithered colour planes
        start();
        ASSERT_TRUE(driver->m_two_level_raster);
        auto image = test_picture();
        image->kind = 0;
        image->image_color[2] = 200;
        const HT_Rendition clipped = clipped_to({{0, 0}, {3000, 0}, {3000, 5000}, {0, 5000}});
        draw(*image, clip ? &clipped : nullptr);
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(1u, r.rows.size()) << clip;
        ASSERT_EQ(4u, r.rows[0].size()) << clip;
        for (int plane = 1; plane <= 3; ++plane) EXPECT_EQ((Bytes{0xA0}), r.rows[0][plane]) << clip << " " << plane;
    }
}

}  // namespace
}  // namespace trv8::test
