// The host's image conversion service: the device order it delivers rows and pixels in, the
// pixel format of each depth, transparency and key colours, the step, the fit and transform,
// the clip polygon, bands that join up, the budget and failures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <functional>
#include <optional>

#include "host/image.h"
#include "host/memory.h"
#include "host/picture_spool.h"
#include "host/spool_writer.h"
#include "host/rendition.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an image whose grid is as large as its picture, so that one grid pixel is one picture
// pixel, with a source rectangle that reaches the last column and row; the corners are inclusive,
// hence w - 1 and h - 1. Pixels are stored row by row, (x, y) at y * w + x. Tests that need a fit
// or only a part change the grid size or the corners afterwards.
HT_Smart_Pointer<HT_Shared_Image> image_of(std::int32_t w, std::int32_t h,
                                           const std::function<HT_RGB32(std::int32_t, std::int32_t)>& pixel) {
    auto image = HT_Make<HT_Shared_Image>();
    image->width = image->pixel_width = w;
    image->height = image->pixel_height = h;
    image->source_x1 = w - 1;
    image->source_y1 = h - 1;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) image->pixels.push_back(pixel(x, y));
    return image;
}

// Asks for the image's source rectangle at its own size, with the conversion that belongs to the
// depth. The corners are copied here, so a test that changes them on the image has to do so before
// this call.
HT_Image_Request request_of(const HT_Shared_Image& image, std::int32_t depth) {
    HT_Image_Request r;
    r.source = r.destination = {image.source_x0, image.source_y0, image.source_x1, image.source_y1};
    r.depth = depth;
    r.conversion = depth == HT_IMAGE_DEPTH_COLOR  ? HT_IMAGE_TRUE_COLOR
                   : depth == HT_IMAGE_DEPTH_BITS ? HT_IMAGE_TWO_COLOR
                                                  : HT_IMAGE_INDEXED;
    return r;
}

// A band fetched as a driver does, released when it goes.
struct Fetched {
    // Held by reference, so the image must outlive the band. A Fetched must not be copied, since
    // each copy would release the same band; the tests initialize theirs straight from the result
    // of fetch, which C++17 builds in place.
    const HT_Shared_Image& image;
    const HT_Image_Band* band;
    ~Fetched() {
        if (band) image.release_band(image, band, image.service_data);
    }
    const HT_Image_Band* operator->() const { return band; }
    // Copies the first bytes of a row, so the result stays valid after the band is released. A row
    // the band does not hold, such as one the step passes over, gives an empty result; two such
    // rows compare equal.
    Bytes row(std::int32_t i, std::size_t bytes) const {
        const std::uint8_t* r = band->row(i);
        return r ? Bytes(r, r + bytes) : Bytes{};
    }
};
Fetched fetch(const HT_Shared_Image& image, const HT_Image_Request& r) {
    // The service answers HT_IMAGE_NOT_BUSY for an image that is not marked, so the mark is set
    // around the call. It is needed only for the conversion: the rows are read and the band is
    // released after it is taken off.
    image.busy = true;
    const HT_Image_Band* band = image.fetch_band(image, r, image.service_data);
    image.busy = false;
    return Fetched{image, band};
}

// Black, white, a dark red and a transparent pixel.
const HT_RGB32 four[] = {HT_RGB32::rgb(0, 0, 0), HT_RGB32::rgb(255, 255, 255), HT_RGB32::rgb(100, 0, 0),
                         HT_RGB32::rgb(0, 0, 0, 0)};
// The same row laid out right to left, so that the service, which starts a row at its right end,
// delivers it in the order above.
HT_RGB32 four_from_the_right(std::int32_t x, std::int32_t) { return four[3 - x]; }

TEST(Image_Service, RowsComeBottomFirstAndPixelsFromTheRight) {
    // Grid pixel (x, y) has red x and green y; the source rectangle may be part of the grid.
    auto image = image_of(5, 4, [](std::int32_t x, std::int32_t y) {
        return HT_RGB32::rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1);
    });
    using Pixels = std::vector<std::pair<int, int>>;  // (x, y) of each pixel delivered
    const struct {
        const char* name;
        HT_Image_Rect source;
        double step;
        std::vector<Pixels> rows;  // each taken row as delivered
    } cases[] = {
        {"the whole grid", {0, 0, 4, 3}, 1,
         {{{4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}},
          {{4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}},
          {{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
          {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}}},
        {"part of the grid", {1, 1, 2, 2}, 1, {{{2, 2}, {1, 2}}, {{2, 1}, {1, 1}}}},
        {"every second row and column, from the lower right pixel", {0, 0, 4, 3}, 2,
         {{{4, 3}, {2, 3}, {0, 3}}, {{4, 1}, {2, 1}, {0, 1}}}},
    };
    for (const auto& c : cases) {
        // Set before request_of, which copies the corners. Request rows count from the bottom:
        // request row t is grid row source_y0 + source_y1 - t, so for the part from (1, 1) to (2,
        // 2) request row 1 is grid row 2 and comes first.
        image->source_x0 = c.source.x0, image->source_y0 = c.source.top;
        image->source_x1 = c.source.x1, image->source_y1 = c.source.bottom;
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_COLOR);
        r.step = c.step;
        auto band = fetch(*image, r);
        ASSERT_FALSE(band->failed) << c.name;
        std::vector<Pixels> rows;
        // The count includes the rows that the step passes over, and those are null. With step 2
        // the band of the 4-row grid has rows at 0 and 2, which are grid rows 3 and 1.
        for (std::int32_t i = 0; i < band->count; ++i)
            if (const std::uint8_t* row = band->row(i)) {
                Pixels pixels;
                // A colour pixel takes four bytes, red first and green second, so bytes 4k and 4k
                // + 1 are the x and y that were painted into pixel k.
                for (std::int32_t k = 0; k < band->row_pixels; ++k) pixels.emplace_back(row[4 * k], row[4 * k + 1]);
                rows.push_back(pixels);
            }
        EXPECT_EQ(c.rows, rows) << c.name;
    }
    // One bit a pixel: the right end of the row is the most significant bit of the first byte.
    auto strip = image_of(10, 1, [](std::int32_t x, std::int32_t) {
        return x == 9 || x == 1 ? HT_RGB32::rgb(0, 0, 0) : HT_RGB32::rgb(255, 255, 255);
    });
    // A set bit is ink. Black x 9 is delivered pixel 0 and black x 1 is delivered pixel 8, the top
    // bits of the first and the second byte.
    EXPECT_EQ((Bytes{0x80, 0x80}), fetch(*strip, request_of(*strip, HT_IMAGE_DEPTH_BITS)).row(0, 2));
}

TEST(Image_Service, EachDepthHasItsRowFormat) {
    HT_Palette palette;
    palette.set_entry(1, HT_RGB32::rgb(0, 0, 0));
    palette.set_entry(2, HT_RGB32::rgb(255, 255, 255));
    palette.set_entry(3, HT_RGB32::rgb(255, 0, 0));
    // Each row lists black, white, dark red and transparent in that order. As bits they are ink,
    // paper, ink, paper: 1010 and four unused bits, 0xA0. As two indices, ink is 2, paper 1 and
    // transparent 0. In the palette dark red goes to black, 100 levels away, and not to red, 155
    // away, while the transparent pixel takes index 5.
    const struct {
        const char* name;
        bool transparent;
        std::int32_t depth, kind;
        Bytes row;
    } cases[] = {
        {"bits, ink darker than middle gray", true, HT_IMAGE_DEPTH_BITS, 3, {0xA0}},
        {"two indices", true, HT_IMAGE_DEPTH_TWO_INDEX, 3, {2, 1, 2, 0}},
        {"palette indices", true, HT_IMAGE_DEPTH_INDEX, 3, {1, 2, 1, 5}},
        {"colours and the key",
         true,
         HT_IMAGE_DEPTH_COLOR,
         3,
         {0, 0, 0, 255, 255, 255, 255, 255, 100, 0, 0, 255, 255, 241, 250, 0}},
        {"an opaque image lays transparent pixels on paper",
         false,
         HT_IMAGE_DEPTH_COLOR,
         3,
         {0, 0, 0, 255, 255, 255, 255, 255, 100, 0, 0, 255, 255, 255, 255, 255}},
        {"a two-level picture in ink and paper",
         true,
         HT_IMAGE_DEPTH_COLOR,
         0,
         {9, 8, 7, 255, 255, 255, 255, 255, 9, 8, 7, 255, 255, 241, 250, 0}},
    };
    for (const auto& c : cases) {
        auto image = image_of(4, 1, four_from_the_right);
        image->transparent = c.transparent;
        image->kind = c.kind;
        HT_Image_Request r = request_of(*image, c.depth);
        // Here a is the paper, key what a transparent pixel becomes and b the ink. Each pairs an
        // index, delivered at the two-index depth, with a colour, delivered at the colour depth; a
        // picture of kind 3 keeps its own colours there and does not show b.
        r.a = {1, HT_RGB32::rgb(255, 255, 255)};
        r.key = {0, HT_RGB32::rgb(255, 241, 250)};
        r.b = {2, HT_RGB32::rgb(9, 8, 7)};
        r.transparent_index = 5;
        r.palette = &palette;
        auto band = fetch(*image, r);
        ASSERT_FALSE(band->failed) << c.name;
        EXPECT_EQ(1, band->count) << c.name;
        EXPECT_EQ(4, band->row_pixels) << c.name;
        // Rows are padded to a multiple of four bytes, so the single byte of the one-bit case is
        // followed by others. That is why only the expected length is compared below.
        EXPECT_EQ(0u, band->row_bytes % 4) << c.name;
        EXPECT_EQ(c.row, band.row(0, c.row.size())) << c.name;
    }
}

TEST(Image_Service, TranslucentPixelsAreLaidOverThePaper) {
    auto image = image_of(1, 1, [](std::int32_t, std::int32_t) { return HT_RGB32::rgb(0, 0, 0, 128); });
    image->transparent = true;
    HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_COLOR);
    r.a.color = HT_RGB32::rgb(255, 255, 255);
    // Black with alpha 128 leaves (255 - 128) / 255 of the white paper: 127 in each component. The
    // delivered pixel itself is opaque.
    EXPECT_EQ((Bytes{127, 127, 127, 255}), fetch(*image, r).row(0, 4));
}

TEST(Image_Service, TheStepTakesRowsAndColumnsFromTheFirstSourceRow) {
    // Pixel (x, y) has red x and green y.
    auto image = image_of(10, 10, [](std::int32_t x, std::int32_t y) {
        return HT_RGB32::rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1);
    });
    // Leaves grid row 0 out, so that the first source row is not row 0 and a step counted from 0
    // would take other rows.
    image->source_y0 = 1;
    // Request rows 1 to 9 are grid rows 9 to 1; the step takes request rows 1, 4 and 7.
    const struct {
        std::int32_t top, bottom;
        // The band's index of the first taken row, or the row count when none is taken. The step
        // counts from the image's first source row and not from the top of the request, so
        // splitting a picture into bands does not change which rows are taken: in rows 5 to 9 the
        // first is request row 7, at index 2, and rows 2 to 3 hold none, which gives 2.
        std::int32_t first_row;
        std::vector<std::int32_t> rows;  // grid rows taken
    } cases[] = {{1, 9, 0, {9, 6, 3}}, {0, 4, 1, {9, 6}}, {5, 9, 2, {3}}, {2, 3, 2, {}}};
    for (const auto& c : cases) {
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_COLOR);
        r.source.top = c.top, r.source.bottom = c.bottom;
        r.step = 3;
        auto band = fetch(*image, r);
        ASSERT_FALSE(band->failed);
        EXPECT_EQ(c.bottom - c.top + 1, band->count);
        EXPECT_EQ(4, band->row_pixels);  // columns 9, 6, 3 and 0
        std::vector<std::int32_t> taken;
        for (std::int32_t i = 0; i < band->count; ++i)
            if (const std::uint8_t* row = band->row(i)) {
                taken.push_back(row[1]);
                EXPECT_EQ((Bytes{9, 6, 3, 0}), (Bytes{row[0], row[4], row[8], row[12]}));
                // Green holds the grid row, which is source_y0 + source_y1 less the request row: 1
                // + 9 - 1 = 9 for request row 1.
                EXPECT_EQ(10 - (c.top + i), row[1]);
            }
        EXPECT_EQ(c.rows, taken) << c.top << "-" << c.bottom;
        EXPECT_EQ(c.first_row, band->first_row) << c.top << "-" << c.bottom;
    }
}

TEST(Image_Service, ThePictureIsFittedToTheGridThenMovedByTheTransform) {
    // A 2 x 2 picture on a 4 x 4 grid; pixel (x, y) has red 10 x + y + 1.
    auto image = image_of(2, 2, [](std::int32_t x, std::int32_t y) {
        return HT_RGB32::rgb(static_cast<std::uint8_t>(10 * x + y + 1), 0, 0);
    });
    // The grid becomes twice as large as the stored picture, so each picture pixel covers 2 x 2
    // grid pixels before the transform is applied.
    image->width = image->height = 4;
    image->source_x1 = image->source_y1 = 3;
    const struct {
        const char* name;
        // Maps the fitted picture to its place on the grid, the first line giving x and the second
        // y. The quarter turn is x' = 4 - y, y' = x: the centre of grid pixel (0, 0), at (0.5,
        // 0.5), comes from (0.5, 3.5), which is picture pixel (0, 1) with red 2.
        double transform[3][3];
        Bytes row0;  // red of grid row 0, 0 for nothing
    } cases[] = {
        {"fitted", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 11, 11}},
        {"mirrored", {{-1, 0, 4}, {0, 1, 0}, {0, 0, 1}}, {11, 11, 1, 1}},
        {"moved right by half", {{1, 0, 2}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 1, 1}},
        {"shrunk", {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}}, {1, 11, 0, 0}},
        {"turned a quarter", {{0, -1, 4}, {1, 0, 0}, {0, 0, 1}}, {2, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_COLOR);
        std::copy(&c.transform[0][0], &c.transform[0][0] + 9, &r.transform[0][0]);
        r.source.top = r.source.bottom = 3;  // grid row 0, delivered from its right end
        auto band = fetch(*image, r);
        ASSERT_FALSE(band->failed) << c.name;
        const Bytes row = band.row(0, 16);
        // Takes the red bytes from the last pixel to the first, which puts the row back in
        // left-to-right order for comparison.
        EXPECT_EQ(c.row0, (Bytes{row[12], row[8], row[4], row[0]})) << c.name;
    }
    HT_Image_Request flat = request_of(*image, HT_IMAGE_DEPTH_COLOR);
    // Without its x scale the transform lays a whole row on one x and has no inverse, so there is
    // no way back from a grid pixel to the picture; the request is refused.
    flat.transform[0][0] = 0;
    auto band = fetch(*image, flat);
    EXPECT_TRUE(band->failed);
    EXPECT_EQ(HT_IMAGE_BAD_REQUEST, band->error);
}

TEST(Image_Service, TheClipPolygonAgreesWithTheContourTest) {
    const std::vector<HT_DCI_Point> contour{{103, 52}, {140, 30}, {120, 10}, {105, 25}, {130, 35}};
    // The reference: its point_inside decides for each pixel whether the service should have inked
    // it. The image is black throughout, so a missing bit can only come from the clip.
    const HT_Contour_Set_Data set({contour});
    auto image = image_of(40, 45, [](std::int32_t, std::int32_t) { return HT_RGB32::rgb(0, 0, 0); });
    HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_BITS);
    const std::int32_t sizes[] = {static_cast<std::int32_t>(contour.size())};
    // The clip holds pointers to the points and to the list of contour sizes, so both have to live
    // until the fetch is done.
    r.clip = {contour.data(), 1, sizes};
    // Places grid pixel (0, 0) at device point (100, 50). Grid y runs down while device y runs up,
    // so the grid covers x 100 to 139 and y 6 to 50; the corners (103, 52) and (140, 30) lie just
    // beyond it, and the polygon is cut by the grid as well.
    r.origin = {100, 50, 0};
    auto band = fetch(*image, r);
    ASSERT_FALSE(band->failed);
    int inside = 0;
    // Delivered pixel k of row i is grid pixel (39 - k, 44 - i).
    for (std::int32_t i = 0; i < 45; ++i)
        for (std::int32_t k = 0; k < 40; ++k) {
            // Pixel k is in byte k / 8, counted from the most significant bit: pixel 10 is bit 5
            // of byte 1.
            const bool ink = (band->row(i)[k >> 3] >> (7 - (k & 7))) & 1;
            ASSERT_EQ(set.point_inside(100 + 39 - k, 50 - (44 - i)), ink) << k << "," << i;
            inside += ink;
        }
    // Agreement alone would also be reached if both sides called every pixel outside.
    EXPECT_GT(inside, 100);
}

TEST(Image_Service, ThePaletteItChoosesIsACubeAndAGrayRamp) {
    auto image = image_of(
        2, 1, [](std::int32_t x, std::int32_t) { return x ? HT_RGB32::rgb(128, 128, 128) : HT_RGB32::rgb(255, 0, 0); });
    HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_INDEX);
    // Asks the service to choose a palette and hand it over in the band. Without this, and with no
    // palette in the request, the index depth has nothing to refer to.
    r.deliver_palette = true;
    auto band = fetch(*image, r);
    ASSERT_FALSE(band->failed);
    ASSERT_NE(nullptr, band->palette);
    const HT_Palette& p = *band->palette;
    // Index 0 stays unused. The cube fills 1 to 216, six levels for each of three components, and
    // the gray ramp the 39 entries from 217 to 255; both run from black to white.
    EXPECT_EQ(0, p.entry(0).use_count);
    EXPECT_EQ(HT_RGB32::rgb(0, 0, 0), p.entry(1).color);
    EXPECT_EQ(HT_RGB32::rgb(255, 255, 255), p.entry(216).color);
    EXPECT_EQ(HT_RGB32::rgb(0, 0, 0), p.entry(217).color);
    EXPECT_EQ(HT_RGB32::rgb(255, 255, 255), p.entry(255).color);
    const std::uint8_t* row = band->row(0);  // from the right end
    // Both colours have to come back exactly and not as a near match. The gray pixel is at x 1,
    // the right end, so it is delivered first.
    EXPECT_EQ(HT_RGB32::rgb(128, 128, 128), p.entry(row[0]).color);
    EXPECT_EQ(HT_RGB32::rgb(255, 0, 0), p.entry(row[1]).color);
}

// Every colour of a sample (both ends and the middle of every 16-level stretch of each
// component, and random colours) gets the index of the palette's exhaustive search, for palettes
// of every shape: the one the service chooses, random ones, a few far apart, equal colours at
// two indices (the lower wins), a full gray ramp, and none at all (index 0).
TEST(Image_Service, DepthEightIndicesAreThePalettesClosestMatch) {
    std::vector<std::uint8_t> levels;
    // Keeps three levels out of each 16, 48 in all, which makes 48 x 48 x 48 = 110592 colours
    // before the random ones.
    for (int v = 0; v < 256; ++v)
        if (v % 16 == 0 || v % 16 == 7 || v % 16 == 15) levels.push_back(static_cast<std::uint8_t>(v));
    std::vector<HT_RGB32> sample;
    for (std::uint8_t r : levels)
        for (std::uint8_t g : levels)
            for (std::uint8_t b : levels) sample.push_back(HT_RGB32::rgb(r, g, b));
    std::uint32_t seed = 12345;
    // A generator with a fixed seed, so a failure can be repeated. It uses bits 23 to 30 of the
    // state, because the low bits of such a generator repeat after short periods.
    auto random_byte = [&] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 23); };
    // Fills up to whole rows of 512 pixels: the first multiple of 512 that is not below 200000 is
    // 200192, which gives 391 rows.
    while (sample.size() % 512 != 0 || sample.size() < 200000)
        sample.push_back(HT_RGB32::rgb(random_byte(), random_byte(), random_byte()));
    const std::int32_t width = 512, height = static_cast<std::int32_t>(sample.size()) / width;
    auto image = image_of(width, height, [&](std::int32_t x, std::int32_t y) { return sample[std::size_t(y) * width + x]; });

    auto random_palette = [&](int entries) {
        HT_Palette p;
        // The indices are random as well and may repeat, so the number counts draws and not
        // distinct entries.
        for (int i = 0; i < entries; ++i) p.set_entry(random_byte(), HT_RGB32::rgb(random_byte(), random_byte(), random_byte()));
        return p;
    };
    HT_Palette few, equal, grays, none;
    few.set_entry(3, HT_RGB32::rgb(10, 200, 30));
    few.set_entry(90, HT_RGB32::rgb(250, 250, 250));
    few.set_entry(200, HT_RGB32::rgb(128, 0, 128));
    // Set out of order, so that the lowest of the three indices, 7, is neither the first nor the
    // last one set.
    for (int i : {40, 7, 100}) equal.set_entry(i, HT_RGB32::rgb(120, 120, 120));
    equal.set_entry(8, HT_RGB32::rgb(0, 255, 0));
    for (int i = 0; i < 256; ++i) grays.set_entry(i, HT_RGB32::rgb(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
    const struct {
        const char* name;
        std::optional<HT_Palette> palette;  // none: the service chooses
    } cases[] = {{"chosen", std::nullopt}, {"random 255", random_palette(255)}, {"random 20", random_palette(20)},
                 {"few", few}, {"equal colours", equal}, {"grays", grays}, {"none in use", none}};
    for (const auto& c : cases) {
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_INDEX);
        r.deliver_palette = !c.palette;
        r.palette = c.palette ? &*c.palette : nullptr;
        auto band = fetch(*image, r);
        ASSERT_FALSE(band->failed) << c.name;
        // The palette chosen by the service belongs to the band, so this reference is good only
        // while the band is held.
        const HT_Palette& palette = c.palette ? *c.palette : *band->palette;
        std::size_t wrong = 0;
        for (std::int32_t i = 0; i < height; ++i) {
            const std::uint8_t* row = band->row(i);
            for (std::int32_t x = 0; x < width; ++x) {
                // Undoes the delivery order in both directions: pixel 0 of row 0 is the last
                // colour of the sample, at 390 * 512 + 511 = 200191.
                const HT_RGB32 color = sample[std::size_t(height - 1 - i) * width + std::size_t(width - 1 - x)];
                // A palette with no entry in use has no match and gives a negative result, for
                // which the service delivers index 0.
                const int expected = palette.closest_match(color, false);
                // Mismatches are counted and reported once for each palette; a check per pixel
                // could print 200192 messages.
                wrong += row[x] != (expected < 0 ? 0 : expected);
            }
        }
        EXPECT_EQ(0u, wrong) << c.name;
    }
}

// Rows appended and rewritten in a spool of 5 pixels' rows read back as written.
void expect_rows_appended_and_rewritten(HT_Picture_Spool& spool) {
    const std::int32_t w = 5;
    auto row_of = [&](int seed) {
        std::vector<HT_RGB32> row;
        for (std::int32_t x = 0; x < w; ++x) row.push_back(HT_RGB32::rgb(std::uint8_t(seed), std::uint8_t(x), 7, 9));
        return row;
    };
    std::vector<HT_RGB32> three;
    for (int seed : {1, 2, 3}) {
        auto row = row_of(seed);
        three.insert(three.end(), row.begin(), row.end());
    }
    ASSERT_TRUE(spool.append_rows(three.data(), 3));
    ASSERT_TRUE(spool.append_row(row_of(4).data()));
    EXPECT_EQ(4, spool.rows());
    ASSERT_TRUE(spool.extend_to(7));
    EXPECT_EQ(7, spool.rows());
    ASSERT_TRUE(spool.extend_to(2));  // never shorter
    EXPECT_EQ(7, spool.rows());
    ASSERT_TRUE(spool.write_row(5, row_of(6).data()));
    ASSERT_TRUE(spool.write_row(1, row_of(8).data()));
    EXPECT_FALSE(spool.write_row(7, row_of(9).data()));
    EXPECT_FALSE(spool.write_row(-1, row_of(9).data()));
    const std::vector<HT_RGB32> zeros(w, HT_RGB32{0, 0, 0, 0});
    const std::vector<std::vector<HT_RGB32>> expected = {row_of(1), row_of(8), row_of(3), row_of(4),
                                                         zeros,     row_of(6), zeros};
    std::vector<HT_RGB32> got(w);
    for (std::int32_t y = 0; y < 7; ++y) {
        ASSERT_TRUE(spool.read_row(y, got.data()));
        EXPECT_EQ(expected[std::size_t(y)], got) << y;
    }
}

// A spool takes rows a few at a time, or grows to its full height at once and has its rows
// rewritten in any order (the passes of an interlaced picture); new rows read as zeros. The
// same holds for the rows kept in memory where no temporary file can be made.
TEST(Picture_Spool, RowsAppendedInRunsOrRewrittenInPlaceReadBack) {
    for (bool in_memory : {false, true}) {
        SCOPED_TRACE(in_memory ? "in memory" : "in a file");
        const char* saved = std::getenv("TMPDIR");
        const std::string kept = saved ? saved : "";
        if (in_memory) ::setenv("TMPDIR", "/nonexistent-folder-of-the-spool-test", 1);
        auto spool = std::make_unique<HT_Picture_Spool>(5);
        if (!saved) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", kept.c_str(), 1);
        expect_rows_appended_and_rewritten(*spool);
    }
}

// Rows handed to a spool writer a block at a time, the last block short, are stored in the
// order given; once the file refuses a write, the writer gives no more room and says so.
TEST(Spool_Writer, StoresBlocksInOrderAndStopsAtAFailedWrite) {
    const std::int32_t w = 7, block = 3, rows = 3 * 5 + 2;
    auto pixel = [](std::int32_t x, std::int32_t y) { return HT_RGB32::rgb(std::uint8_t(x), std::uint8_t(y), 1, 2); };
    HT_Picture_Spool spool(w);
    {
        HT_Spool_Writer writer(spool, w, block);
        for (std::int32_t y0 = 0; y0 < rows; y0 += block) {
            HT_RGB32* room = writer.room();
            ASSERT_NE(nullptr, room);
            const std::int32_t n = std::min(block, rows - y0);
            for (std::int32_t y = 0; y < n; ++y)
                for (std::int32_t x = 0; x < w; ++x) room[y * w + x] = pixel(x, y0 + y);
            writer.hand_over(n);
        }
        ASSERT_TRUE(writer.finish());
    }
    ASSERT_EQ(rows, spool.rows());
    std::vector<HT_RGB32> got(w);
    for (std::int32_t y = 0; y < rows; ++y) {
        ASSERT_TRUE(spool.read_row(y, got.data()));
        for (std::int32_t x = 0; x < w; ++x) ASSERT_EQ(pixel(x, y), got[std::size_t(x)]) << x << "," << y;
    }

    // A file size limit makes the temporary file refuse its second block.
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    const auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(w * block) * sizeof(HT_RGB32);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    bool refused = false;
    {
        HT_Picture_Spool limited(w);
        HT_Spool_Writer writer(limited, w, block);
        for (int i = 0; i < 20 && !refused; ++i) {  // the writer notices a block or a few after the refusal
            HT_RGB32* room = writer.room();
            refused = room == nullptr;
            if (room) writer.hand_over(block);
        }
        if (!refused) refused = !writer.finish();
        EXPECT_FALSE(writer.finish());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_signal);
    EXPECT_TRUE(refused);
}

// A picture read from a source (here a spool) gives the bands of the same picture held in
// memory, at every depth, through a scaling and a rotating transform, clipped or not; a
// source that cannot give a row fails the band.
TEST(Image_Service, PictureRowsFromASourceGiveTheSameBands) {
    auto held = image_of(23, 17, [](std::int32_t x, std::int32_t y) {
        // Every third column, starting with x 0, is fully transparent, so the comparison also
        // covers pixels that become the key.
        return HT_RGB32::rgb(std::uint8_t(x * 11), std::uint8_t(y * 13), std::uint8_t(x * y), std::uint8_t(x % 3 ? 255 : 0));
    });
    held->transparent = true;
    auto sourced = HT_Make<HT_Shared_Image>(*held);
    auto spool = std::make_shared<HT_Picture_Spool>(held->pixel_width);
    // The spool takes rows in order from picture row 0, each as wide as the picture.
    for (std::int32_t y = 0; y < held->pixel_height; ++y)
        ASSERT_TRUE(spool->append_row(held->pixels.data() + std::size_t(y) * std::size_t(held->pixel_width)));
    // With its own pixels gone, the copy can get its rows only from the spool.
    sourced->pixels.clear();
    sourced->picture_source = spool;
    const HT_DCI_Point square[] = {{2, 2, 0}, {15, 3, 0}, {14, 12, 0}, {3, 14, 0}};
    const std::int32_t square_size = 4;
    const struct {
        const char* name;
        double transform[3][3];
        bool clipped;
    } cases[] = {{"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, false},
                 {"scaled", {{0.5, 0, 3}, {0, 0.7, 1}, {0, 0, 1}}, true},
                 {"rotated", {{0.8, -0.6, 9}, {0.6, 0.8, -4}, {0, 0, 1}}, false},
                 {"rotated and clipped", {{0.8, -0.6, 9}, {0.6, 0.8, -4}, {0, 0, 1}}, true}};
    for (const auto& c : cases)
        for (std::int32_t depth : {HT_IMAGE_DEPTH_BITS, HT_IMAGE_DEPTH_TWO_INDEX, HT_IMAGE_DEPTH_INDEX, HT_IMAGE_DEPTH_COLOR}) {
            SCOPED_TRACE(std::string(c.name) + ", depth " + std::to_string(depth));
            HT_Image_Request r = request_of(*held, depth);
            std::memcpy(r.transform, c.transform, sizeof r.transform);
            // Lets the index depth work without a palette in the request. Both images get the same
            // request, so the palettes chosen for them must lead to the same indices too.
            r.deliver_palette = true;
            if (c.clipped) r.clip = {square, 1, &square_size};
            auto expected = fetch(*held, r), got = fetch(*sourced, r);
            ASSERT_FALSE(expected->failed);
            ASSERT_FALSE(got->failed);
            // Compares whole rows, including the bytes that pad them.
            for (std::int32_t i = 0; i < expected->count; ++i)
                EXPECT_EQ(expected.row(i, expected->row_bytes), got.row(i, got->row_bytes)) << i;
        }
    // Holds one row where the image declares 17, so the conversion asks for rows that the spool
    // cannot give.
    auto shorter = std::make_shared<HT_Picture_Spool>(held->pixel_width);
    ASSERT_TRUE(shorter->append_row(held->pixels.data()));
    sourced->picture_source = shorter;
    auto band = fetch(*sourced, request_of(*sourced, HT_IMAGE_DEPTH_COLOR));
    EXPECT_TRUE(band->failed);
    // A row that cannot be read is reported with the same error as a failed allocation.
    EXPECT_EQ(HT_IMAGE_NO_MEMORY, band->error);
}

// A band large enough to be converted on many threads holds exactly the rows the same
// requests give one row at a time, at every depth, with a step and a clip.
TEST(Image_Service, ABandConvertedInParallelEqualsItsRowsOneByOne) {
    auto image = image_of(700, 900, [](std::int32_t x, std::int32_t y) {
        // Each component follows its own pattern across x and y, so that a row put in the wrong
        // place is likely to differ. Every fifth column is fully transparent.
        return HT_RGB32::rgb(std::uint8_t(x * 7 + y), std::uint8_t(y * 3), std::uint8_t(x ^ y), std::uint8_t(x % 5 ? 255 : 0));
    });
    image->transparent = true;
    const HT_DCI_Point triangle[] = {{10, 10, 0}, {690, 40, 0}, {300, 880, 0}};
    const std::int32_t triangle_size = 3;
    HT_Palette palette;  // few entries, so that the many one-row requests are quick
    for (int i = 0; i < 8; ++i) palette.set_entry(i + 1, HT_RGB32::rgb(std::uint8_t(i * 36), std::uint8_t(255 - i * 30), 90));
    for (double step : {1.0, 3.0})
        for (std::int32_t depth : {HT_IMAGE_DEPTH_BITS, HT_IMAGE_DEPTH_TWO_INDEX, HT_IMAGE_DEPTH_INDEX, HT_IMAGE_DEPTH_COLOR}) {
            SCOPED_TRACE("step " + std::to_string(step) + ", depth " + std::to_string(depth));
            HT_Image_Request r = request_of(*image, depth);
            r.step = step;
            r.palette = &palette;
            r.clip = {triangle, 1, &triangle_size};
            auto band = fetch(*image, r);
            ASSERT_FALSE(band->failed);
            // The 900 rows at two steps and four depths make 7200 one-row requests.
            for (std::int32_t i = 0; i < band->count; ++i) {
                HT_Image_Request one = r;
                // Only the source rows are narrowed. This works with a step because it counts from
                // the image's first row: at step 3 the one-row request for row 1 holds no row,
                // just as row 1 of the large band is null, and both compare as empty.
                one.source.top = one.source.bottom = r.source.top + i;
                auto row = fetch(*image, one);
                ASSERT_FALSE(row->failed);
                ASSERT_EQ(band.row(i, band->row_bytes), row.row(0, row->row_bytes)) << i;
            }
        }
}

// Bands of one image share their storage: a band over paper that follows a band over ink
// holds what it holds on an image that never had a band, padding included, at every depth; and
// a band no larger than the last takes no new memory.
TEST(Image_Service, ABandInReusedStorageHoldsNothingOfTheBandBefore) {
    // 13 pixels a row leaves padding at every depth; rows 0 to 5 are ink, 6 to 11 paper.
    const auto pixel = [](std::int32_t x, std::int32_t y) {
        return y < 6 ? HT_RGB32::rgb(0, 0, std::uint8_t(x)) : HT_RGB32::rgb(255, 255, 255);
    };
    HT_Palette palette;
    palette.set_entry(1, HT_RGB32::rgb(0, 0, 0));
    palette.set_entry(2, HT_RGB32::rgb(255, 255, 255));
    const std::int64_t blocks = HT_Allocation_Faults::live_blocks();
    for (std::int32_t depth : {HT_IMAGE_DEPTH_BITS, HT_IMAGE_DEPTH_TWO_INDEX, HT_IMAGE_DEPTH_INDEX, HT_IMAGE_DEPTH_COLOR}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        auto used = image_of(13, 12, pixel), fresh = image_of(13, 12, pixel);
        HT_Image_Request ink = request_of(*used, depth), paper = ink;
        ink.palette = paper.palette = &palette;
        ink.a.index = paper.a.index = 1;
        ink.b.index = paper.b.index = 2;
        ink.key.color = paper.key.color = HT_RGB32::rgb(7, 7, 7);
        // Device order: request row 0 is the bottom grid row, so the paper rows come first.
        paper.source.top = 0, paper.source.bottom = 5;
        ink.source.top = 6, ink.source.bottom = 11;
        { auto dark = fetch(*used, ink); ASSERT_FALSE(dark->failed); }
        const std::int64_t before = HT_Allocation_Faults::requests();
        auto again = fetch(*used, paper);
        const std::int64_t between = HT_Allocation_Faults::requests();
        auto expected = fetch(*fresh, paper);
        ASSERT_FALSE(again->failed);
        EXPECT_EQ(between - before + 1, HT_Allocation_Faults::requests() - between) << "only the fresh image's rows take memory";
        for (std::int32_t i = 0; i < expected->count; ++i)
            EXPECT_EQ(expected.row(i, expected->row_bytes), again.row(i, again->row_bytes)) << i;
        // A larger band than the one kept takes a block of its own, and the images take theirs along.
        ink.source.top = 0;
        auto whole = fetch(*used, ink);
        ASSERT_FALSE(whole->failed);
        EXPECT_EQ(again.row(0, again->row_bytes), whole.row(0, whole->row_bytes));
    }
    EXPECT_EQ(blocks, HT_Allocation_Faults::live_blocks());
}

TEST(Image_Service, BandsOfAGrowingRequestStayWithinTheBudget) {
    // A tiny picture on a tall grid: 4000 bytes a row at depth 32, 1280 rows to the budget.
    auto image = image_of(1, 1, [](std::int32_t, std::int32_t) { return HT_RGB32::rgb(1, 2, 3); });
    // Only the grid is made large, the picture stays a single pixel, so the test itself needs
    // little memory.
    image->width = 1000;
    image->height = 3000;
    image->source_x1 = 999;
    image->source_y1 = 2999;
    // The limit goes by the rows taken and not by the rows asked for: 2560 rows at step 2 take
    // 1280 and just fit, while 2561 at step 1.5 still take more. A request over the budget is
    // refused as a bad request, not as a lack of memory.
    const struct {
        std::int32_t rows;
        double step;
        bool failed;
    } cases[] = {{1280, 1, false}, {1281, 1, true}, {2560, 2, false}, {2561, 1.5, true}};
    for (auto c : cases) {
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_COLOR);
        r.source.bottom = c.rows - 1;
        r.step = c.step;
        auto band = fetch(*image, r);
        EXPECT_EQ(c.failed, band->failed) << c.rows;
        EXPECT_EQ(c.failed ? HT_IMAGE_BAD_REQUEST : HT_IMAGE_OK, band->error) << c.rows;
    }
}

TEST(Image_Service, FailuresAreReportedInTheBand) {
    auto image = image_of(4, 1, [](std::int32_t x, std::int32_t) { return four[x]; });
    const struct {
        const char* name;
        std::function<void(HT_Image_Request&)> change;
        HT_Image_Error error;
    } cases[] = {
        {"unknown depth", [](HT_Image_Request& r) { r.depth = 4; }, HT_IMAGE_BAD_REQUEST},
        {"unknown conversion", [](HT_Image_Request& r) { r.conversion = 2; }, HT_IMAGE_BAD_REQUEST},
        {"indices without a palette", [](HT_Image_Request& r) { r.depth = HT_IMAGE_DEPTH_INDEX; },
         HT_IMAGE_BAD_REQUEST},
        {"bottom above top", [](HT_Image_Request& r) { r.source.bottom = -1; }, HT_IMAGE_BAD_REQUEST},
        {"right column left of the first", [](HT_Image_Request& r) { r.source.x1 = r.source.x0 - 1; },
         HT_IMAGE_BAD_REQUEST},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh one-bit request, so no change carries over to the next.
        HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_BITS);
        c.change(r);
        auto band = fetch(*image, r);
        // Even a refused request yields a band, which carries the error and has to be released
        // like any other.
        ASSERT_NE(nullptr, band.band) << c.name;
        EXPECT_TRUE(band->failed) << c.name;
        EXPECT_EQ(c.error, band->error) << c.name;
    }
    // Not marked busy: the caller does not hold the image.
    const HT_Image_Request r = request_of(*image, HT_IMAGE_DEPTH_BITS);
    // Called directly because fetch would mark the image. No Fetched owns this band, so it is
    // released by hand below.
    const HT_Image_Band* band = HT_Convert_Image_Band(*image, r, nullptr);
    EXPECT_EQ(HT_IMAGE_NOT_BUSY, band->error);
    HT_Release_Image_Band(*image, band, nullptr);
    // Out of memory for the rows.
    const std::int64_t blocks = HT_Allocation_Faults::live_blocks();
    {
        HT_Allocation_Faults::fail_after(1);
        auto starved = fetch(*image, r);
        // Cleared right after the fetch, so that nothing later in the test run meets the simulated
        // failure.
        HT_Allocation_Faults::clear();
        EXPECT_EQ(HT_IMAGE_NO_MEMORY, starved->error);
    }
    // The starved band was released at the end of the inner block, so an equal count shows that
    // the failed conversion left no block behind.
    EXPECT_EQ(blocks, HT_Allocation_Faults::live_blocks());
}

}  // namespace
