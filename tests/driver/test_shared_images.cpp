// Shared images through the action table and the host's conversion service: when they print,
// the step and declared raster, the clip and merge, transparency, band failures, cancellation,
// and every row sent exactly once in both band orders.
#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The casts wrap at 256: x = 37 gives 259, stored as 3. The constant blue of 90 means that no
// pixel is white.
HT_RGB32 gradient(std::int32_t x, std::int32_t y) {
    return HT_RGB32::rgb(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90);
}

// A colour for row y that is never white and differs from every other row's.
HT_RGB32 row_color(std::int32_t y) {
    // The low and high bytes of y go to red and green, so rows below 65536 differ: row 300 gives
    // 44, 1, 7. The blue of 7 rules out white.
    return HT_RGB32::rgb(static_cast<std::uint8_t>(y & 255), static_cast<std::uint8_t>(y >> 8), 7);
}

class Shared_Images : public Image_Test {
protected:
    // The values of the first escape of the raster header with this prefix and letters.
    std::pair<double, double> header_pair(const Read_Raster& r, const char* prefix, char a, char b) {
        // Both values are read from the same escape, so b has to be combined with a in one
        // sequence. The -1 pair returned when nothing matches equals no size the tests expect.
        for (const decoder::Piece& p : r.header)
            if (p.is_escape(prefix, a)) return {*p.esc_value(a), *p.esc_value(b)};
        return {-1, -1};
    }
};

TEST_F(Shared_Images, NothingPrintsWithPhysicalPensOrQualityZero) {
    // One picture serves all the cases, so its bitonal flag is set anew in each round, while
    // renew() replaces the rest.
    const auto image = picture(10, 10, gradient);
    const struct {
        const char* name;
        int pens, quality;
        bool bitonal;
    } cases[] = {{"physical pens", 4, 6, false}, {"quality 0", 0, 0, false}, {"bitonal quality 0", 0, 0, true}};
    for (const auto& c : cases) {
        renew();
        configure(contone_color, c.quality);
        host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(c.pens);
        start();
        image->bitonal = c.bitonal;
        draw(*image);
        EXPECT_TRUE(take().empty()) << c.name;
    }
}

// The declared size is the image divided by the step and rounded up: step 6 makes 1100 by 550 into
// 184 by 92, and step 3 makes it 367 by 184. The first and third cases differ in the rtl value
// alone, and with 0 the image keeps its full size.
TEST_F(Shared_Images, TheStepDeclaresASmallerRasterOverTheWholeDestination) {
    const auto image = picture(1100, 550, gradient);
    const struct {
        int quality, detail;
        long rtl;
        double width, height;
    } cases[] = {
        {1, 20, 0x40, 100, 50}, {6, 20, 0x40, 1100, 550}, {1, 20, 0, 1100, 550},
        {3, 50, 0x40, 184, 92}, {5, 90, 0x40, 1100, 550}, {4, 90, 0x7F, 367, 184},
    };
    for (const auto& c : cases) {
        renew();
        configure(contone_color, c.quality, c.detail, c.rtl);
        start();
        draw(*image);
        const Read_Raster r = read_raster(written());
        const std::string name = std::string("q").append(std::to_string(c.quality)) + " d" + std::to_string(c.detail);
        EXPECT_EQ(std::make_pair(c.width, c.height), header_pair(r, "*r", 's', 'T')) << name;
        // The destination does not follow the step: it stays at 1.2 units for each of the 1100 by
        // 550 image pixels, so a smaller raster is enlarged to the same area.
        EXPECT_EQ(std::make_pair(1320.0, 660.0), header_pair(r, "*t", 'h', 'V')) << name;
        ASSERT_EQ(static_cast<std::size_t>(c.height), r.rows.size()) << name;
        // Three bytes a pixel: a width of 184 needs 552 bytes in the row.
        EXPECT_EQ(3 * static_cast<std::size_t>(c.width), r.rows.back().at(0).size()) << name;
        EXPECT_TRUE(r.ended) << name;
    }
}

// The settings are those that gave 100 by 50 in the first case of the test above. With the contour
// the raster has to stay at 1100 by 550, because the clip is applied pixel by pixel to the rows
// sent.
TEST_F(Shared_Images, AClipContourForcesStepOneAndTheMerge) {
    configure(contone_color, 1, 20, 0x40);
    start();
    // Quality 1 converts to indices of the gray palette: a gray comes back as it is.
    const auto image = picture(1100, 550, [](std::int32_t, std::int32_t) { return HT_RGB32::rgb(40, 40, 40); });
    // The right half of the image, all rows (device y grows upwards): the first 550 pixels of a
    // row as the host delivers it, from the right end.
    const HT_Rendition clip = clipped_to(
        {{at.x + 550, at.y + 1}, {at.x + 1100, at.y + 1}, {at.x + 1100, at.y - 600}, {at.x + 550, at.y - 600}});
    draw(*image, &clip);
    const Read_Raster r = read_raster(written());
    EXPECT_EQ(std::make_pair(1100.0, 550.0), header_pair(r, "*r", 's', 'T'));
    const std::vector<std::string> commands = decoder::hpgl_commands(r.header);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("MC1,168;", commands.back());
    // Looks through the whole header, so one opaque setting anywhere is enough to fail. The &&
    // keeps esc_value from being dereferenced for a piece that has no N.
    bool opaque = false, transparent = false;
    for (const decoder::Piece& p : r.header)
        opaque |= p.is_escape("*v", 'N') && *p.esc_value('N') == 1,
            transparent |= p.is_escape("*v", 'N') && *p.esc_value('N') == 0;
    EXPECT_TRUE(transparent);
    EXPECT_FALSE(opaque);
    ASSERT_EQ(550u, r.rows.size());
    const Bytes& row = r.rows[0][0];
    ASSERT_EQ(3300u, row.size());
    // Pixel 549, bytes 1647 to 1649, is the last one inside the clip and keeps its gray. Pixel 550
    // is the first outside and is sent as white, which the transparent setting checked above
    // leaves unprinted.
    EXPECT_EQ((Bytes{40, 40, 40}), Bytes(row.begin() + 3 * 549, row.begin() + 3 * 550));
    EXPECT_EQ((Bytes{255, 255, 255}), Bytes(row.begin() + 3 * 550, row.begin() + 3 * 551));
}

TEST_F(Shared_Images, AScaleJustUnderTheStepIsNudgedOverItExceptForBitonalImages) {
    for (bool bitonal : {false, true}) {
        renew();
        configure(contone_color, 1, 20, 0x40);  // step 11
        start();
        auto image = picture(1100, 550, gradient);
        image->bitonal = bitonal;
        image->transform[0][0] = -10.9999999;  // 1100 / 10.9999999 x 11 rounds to 1100
        image->transform[1][1] = 2;            // 550 / 2 x 11 does not round to 550
        // Stands in for the host's conversion and records the scale and rows of the bands it is
        // asked for. It is made anew in each round, so bands[0] belongs to this draw.
        Recording_Service service;
        service.attach(*image);
        draw(*image);
        ASSERT_FALSE(service.bands.empty());
        // The comparison is exact. 1e-12 is far above the spacing of doubles near 11, so the
        // expected value really lies beyond the step. The sign, which mirrors the image, has to
        // survive the nudge.
        EXPECT_EQ(bitonal ? -10.9999999 : -(11 + 1e-12), service.bands[0].scale_x) << bitonal;
        EXPECT_EQ(2, service.bands[0].scale_y) << bitonal;
        // The changed scale is for the service's bands; the transform belongs to the caller's
        // image and must come back untouched.
        EXPECT_EQ(-10.9999999, image->transform[0][0]);  // the image keeps its own
    }
}

// White stands for "leave the page" in a transparent raster, so an opaque white pixel is sent as
// 255, 255, 254 and the pixel with alpha 0 as pure white. Without transparency both go out as pure
// white and no merge is set. The red and the near-white pixel are the same in both cases.
TEST_F(Shared_Images, TransparentTrueColourKeepsWhiteAndLeavesTransparentPixelsToThePage) {
    const HT_RGB32 pixels[] = {HT_RGB32::rgb(255, 255, 255), HT_RGB32::rgb(0, 0, 0, 0), HT_RGB32::rgb(200, 0, 0),
                               HT_RGB32::rgb(255, 255, 254)};
    // Laid out right to left: the host delivers a row from its right end.
    const auto image = picture(4, 1, [&](std::int32_t x, std::int32_t) { return pixels[3 - x]; });
    const struct {
        bool transparent;
        Bytes sent;
        bool merge;
    } cases[] = {
        {true, {255, 255, 254, 255, 255, 255, 200, 0, 0, 255, 255, 254}, true},
        {false, {255, 255, 255, 255, 255, 255, 200, 0, 0, 255, 255, 254}, false},
    };
    for (const auto& c : cases) {
        renew();
        configure(contone_color, 4, 20, 0);  // quality 4, low detail: true colour; no scaling
        start();
        image->transparent = c.transparent;
        draw(*image);
        // The same mode is expected in both cases, so they differ only in the merge and in the
        // bytes sent.
        EXPECT_EQ(3, driver->m_raster.mode);
        EXPECT_EQ(c.merge, driver->m_raster.merge);
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(1u, r.rows.size());
        EXPECT_EQ(c.sent, r.rows[0][0]) << c.transparent;
    }
}

TEST_F(Shared_Images, AfterAnImageVectorOutputChoosesItsPenAgain) {
    for (int format : {8, 5}) {
        renew();
        configure(contone_color);
        start();
        // Pen 3 and its colour are planted as if a line had just been drawn. Both must be reset by
        // the image, or the next primitive could take them for current and not select its pen.
        driver->m_attributes.rendition_pen = 3;
        driver->m_attributes.pen1_color = HT_RGB32::rgb(1, 2, 3);
        const auto image = picture(2, 2, gradient);
        image->format_code = format;
        draw(*image);
        EXPECT_EQ(-1, driver->m_attributes.rendition_pen) << format;
        EXPECT_EQ((HT_RGB32{0, 0, 0, 0}), driver->m_attributes.pen1_color) << format;
        EXPECT_TRUE(read_raster(written()).ended) << format;  // the host's routine drew it through 97
    }
}

TEST_F(Shared_Images, AFailedOrMissingBandEndsTheImageButNotTheRaster) {
    for (bool missing : {false, true}) {
        renew();
        configure(contone_color, 6);
        start();
        // Fixes the band order: unrotated, the first band has 128 rows, while rotated it would be
        // the short one of 300 - 256 = 44 rows and the row count below would not hold.
        driver->m_rotated = false;
        // Transparent true colour: bands of 128 rows of 1000 pixels.
        auto image = picture(1000, 300, [](std::int32_t, std::int32_t y) { return row_color(y); });
        image->transparent = true;
        Recording_Service service;
        // Counted from one: the first band delivers its 128 rows, the second fails, and no third
        // is asked for.
        service.fail_at = 2;
        service.missing = missing;
        service.attach(*image);
        draw(*image);
        const Read_Raster r = read_raster(written());
        EXPECT_TRUE(r.ended) << missing;
        EXPECT_EQ(128u, r.rows.size()) << missing;
        EXPECT_EQ(2u, service.bands.size()) << missing;
        // A band that failed is still handed back to the service, which makes two releases; a
        // missing one leaves nothing to hand back, which makes one.
        EXPECT_EQ(missing ? 1 : 2, service.released) << missing;
        EXPECT_EQ(missing ? -1 : 7, driver->m_raster.image_error) << missing;
        // Cleared on the error path as well, so the image is not left marked as in use.
        EXPECT_FALSE(image->busy);
    }
}

TEST_F(Shared_Images, CancellingBetweenRowsEndsTheRasterAndTheJob) {
    configure(contone_color, 6);
    start();
    const auto image = picture(8, 10, [](std::int32_t, std::int32_t y) { return row_color(y); });
    // Two questions are answered "go on" and the third "cancelled"; by then three of the ten rows
    // are out. The raster is still ended, and the output is closed exactly once.
    status.cancel_after = 2;
    draw(*image);
    const Read_Raster r = read_raster(written());
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(3u, r.rows.size());
    EXPECT_EQ(1, io->closes);
    EXPECT_TRUE(driver->m_output_failed);
}

// The heights sit around the band size of 128: two full bands, a remainder of 44, one row over,
// one exact band and a single row. The last two cases add a step that divides the width unevenly:
// 1003 pixels at step 5 give 201 columns.
TEST_F(Shared_Images, EveryRowReachesTheStreamOnceInBothBandOrders) {
    const struct {
        std::int32_t width, height;
        int quality, detail;
        std::int32_t step;
    } cases[] = {
        {1000, 256, 6, 50, 1}, {1000, 300, 6, 50, 1},  {1000, 129, 6, 50, 1},  {1000, 128, 6, 50, 1},
        {1000, 1, 6, 50, 1},   {1003, 1500, 4, 20, 5}, {1003, 1499, 5, 20, 3},
    };
    for (const auto& c : cases)
        for (bool rotated : {false, true}) {
            renew();
            configure(contone_color, c.quality, c.detail, 0x40);
            start();
            driver->m_rotated = rotated;
            // Odd columns carry the row's colour and even ones the column's, so a misplaced row
            // and a shifted or mirrored column both show up in the comparison.
            auto image = picture(c.width, c.height, [](std::int32_t x, std::int32_t y) {
                return x % 2 ? row_color(y) : HT_RGB32::rgb(static_cast<std::uint8_t>(x), 3, 4);
            });
            // Nothing in this picture is white, so the substitution made for transparent images
            // changes no pixel and the bytes can be compared directly.
            image->transparent = true;
            Recording_Service service;
            service.attach(*image);
            draw(*image);
            const std::string name = std::to_string(c.height) + (rotated ? " rotated" : "");

            // The bands asked for cover every row once, in order.
            std::int32_t next = 0;
            for (auto band : service.bands) {
                EXPECT_EQ(next, band.top) << name;
                EXPECT_LE(band.top, band.bottom) << name;
                // bottom is inclusive. Starting the next band at any other row, by a gap or an
                // overlap, breaks the equality above.
                next = band.bottom + 1;
            }
            EXPECT_EQ(c.height, next) << name;
            if (c.step == 1 && c.height == 300) {
                EXPECT_EQ(rotated ? 43 : 127, service.bands.front().bottom) << name;  // 300 mod 128 first
            }

            const Read_Raster r = read_raster(written());
            // Rounded up, so a partial last step still gives a row: (1499 + 2) / 3 is 500.
            const std::size_t rows = static_cast<std::size_t>((c.height + c.step - 1) / c.step);
            const std::size_t columns = static_cast<std::size_t>((c.width + c.step - 1) / c.step);
            ASSERT_EQ(rows, r.rows.size()) << name;
            for (std::size_t i = 0; i < rows; ++i) {
                const std::int32_t y = static_cast<std::int32_t>(i) * c.step;
                ASSERT_EQ(3 * columns, r.rows[i].at(0).size()) << name << " row " << i;
                for (std::size_t j = 0; j < columns; ++j) {
                    const std::int32_t x = static_cast<std::int32_t>(j) * c.step;
                    // Row i and column j of the stream come from the image at i and j times the
                    // step: at step 5, row 2 and column 3 are y = 10 and x = 15.
                    const HT_RGB32 want = delivered(*image, x, y);
                    const Bytes got(r.rows[i][0].begin() + static_cast<long>(3 * j),
                                    r.rows[i][0].begin() + static_cast<long>(3 * j + 3));
                    // An assertion rather than an expectation: the first wrong pixel ends the
                    // test, where a shifted row would otherwise report hundreds.
                    ASSERT_EQ((Bytes{want.r, want.g, want.b}), got) << name << " row " << i << " column " << j;
                }
            }
        }
}

}  // namespace
}  // namespace trv8::test
