// Image primitives: files decoded into shared images and rows, and the errors of bad files.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstring>

#include "host/thread_pool.h"
#include "image_fixtures.h"
#include "png_image_data.h"
#include "input/drawing.h"
#include "recording_renderer.h"

namespace trv8::input {
namespace {

using testing::Action_Call;
using testing::Temp_Folder;

// Googletest makes a new fixture object for each test, so each has its own folder and starts with
// no drawings kept. Tests write image files into the folder, then either play a primitive and
// inspect the recorded call, or only load it and inspect the error.
class Drawing_Images : public ::testing::Test {
protected:
    // Plays one image primitive whose file is in the test's folder, on a renderer with the
    // palette given, or none.
    Action_Call played(const std::string& primitive, const Drawing_Limits& limits = {},
                       const HT_Palette* palette = nullptr) {
        // The folder is passed as the place where the primitive's relative file name is looked up.
        Drawing drawing = load_drawing(R"({"primitives": [)" + primitive + "]}", "d.json", folder.path(), limits);
        testing::Recording_Renderer renderer;
        // The test's palette is a plain local object, while the renderer options take one made by
        // HT_Make. Installing its entries into a new one lets a test change its own palette and
        // play again.
        if (palette) {
            auto own = HT_Make<HT_Palette>();
            own->install(*palette);
            renderer.current_renderer_options().set_palette(own);
        }
        play_drawing(drawing, renderer);
        EXPECT_EQ(1u, renderer.calls.size());
        // The EXPECT above does not leave the function, so an empty list has to be caught before
        // it is indexed.
        if (renderer.calls.empty()) return {};
        m_drawing = std::move(drawing);  // keeps shared images alive for the checks
        return renderer.calls[0];
    }
    // Gives either outcome as a string, so that two loads can be compared directly. Nothing is
    // played: image files are decoded while the drawing is loaded, and their errors come from
    // there.
    std::string load_error(const std::string& primitive, const Drawing_Limits& limits = {}) {
        try {
            load_drawing(R"({"primitives": [)" + primitive + "]}", "d.json", folder.path(), limits);
        } catch (const Input_Error& error) {
            return error.what();
        }
        // Reached only when the load threw nothing. Tests that compare two results first check
        // that the result is not this word, or two accepted files would count as equal failures.
        return "accepted";
    }
    // Plays the primitive, keeping what the last call played alive too.
    Action_Call played_too(const std::string& primitive, const Drawing_Limits& limits) {
        // Must come before played, which overwrites m_drawing and would release the images that an
        // earlier call still refers to.
        m_earlier.push_back(std::move(m_drawing));
        return played(primitive, limits);
    }
    // Spells the full path the way error messages do, since the temporary folder's name is not
    // known in advance.
    std::string path(const std::string& name) const { return (folder / name).string(); }

    Temp_Folder folder;

private:
    // Holds only the drawing played last. A test that needs the images of two calls at once has to
    // make the second with played_too.
    Drawing m_drawing;
    std::vector<Drawing> m_earlier;
};

// The rows are raw bytes, so they are copied into real colour objects rather than read through a
// cast pointer. They must hold whole pixels: the division rounds down, while the copy takes all
// the bytes.
std::vector<HT_RGB32> pixels_of(const Action_Call& call) {
    std::vector<HT_RGB32> pixels(call.rows.size() / sizeof(HT_RGB32));
    std::memcpy(pixels.data(), call.rows.data(), call.rows.size());
    return pixels;
}

TEST_F(Drawing_Images, PalettePngGivesTheRenderersNearestIndicesAndCornersFromPositionAndSize) {
    // The file's red is 250, not the 255 of the renderer's palette, so an exact match is not
    // enough and the nearest colour has to be found.
    testing::write_palette_png(folder / "p.png", 3, 2, {0, 1, 2, 2, 1, 0}, {{0, 0, 0}, {250, 0, 0}, {0, 0, 255}});
    HT_Palette palette;  // no entry 0: index 0 stands for the white paper
    palette.set_entry(1, HT_RGB32::rgb(0, 0, 255));
    palette.set_entry(2, HT_RGB32::rgb(255, 0, 0));
    palette.set_entry(3, HT_RGB32::rgb(0, 0, 0));
    Action_Call call = played(R"({"type": "index_image", "file": "p.png", "position": [100, 50]})", {}, &palette);
    EXPECT_EQ(HT_ACTION_DCI_INDEXED_IMAGE, call.action);
    EXPECT_EQ(100, call.first.x);
    EXPECT_EQ(50, call.first.y);
    // The corners are inclusive and y grows upwards: 3 columns from 100 end at 100 + 3 - 1 = 102,
    // and 2 rows from 50 downwards end at 50 - 2 + 1 = 49.
    EXPECT_EQ(102, call.second.x);
    EXPECT_EQ(49, call.second.y);
    EXPECT_EQ(3, call.row_bytes);
    // File index 0 is black and becomes the renderer's 3, the near-red 1 becomes 2, and the blue 2
    // becomes 1. So 0 1 2 / 2 1 0 turns into 3 2 1 / 1 2 3.
    EXPECT_EQ((std::vector<std::uint8_t>{3, 2, 1, 1, 2, 3}), call.rows);
}

// A renderer without a palette reads an index as a gray level: colours go as RGB rows instead.
TEST_F(Drawing_Images, PaletteColoursGoAsRgbRowsToARendererWithoutAPalette) {
    testing::write_palette_png(folder / "p.png", 3, 1, {0, 1, 2}, {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}});
    Action_Call call = played(R"({"type": "index_image", "file": "p.png", "position": [100, 50]})");
    EXPECT_EQ(HT_ACTION_DCI_RGB_IMAGE, call.action);
    EXPECT_EQ(102, call.second.x);
    // 3 pixels of 4 bytes each, where indexed rows would have 3 bytes.
    EXPECT_EQ(12, call.row_bytes);
    EXPECT_EQ((std::vector<HT_RGB32>{HT_RGB32::rgb(0, 0, 0), HT_RGB32::rgb(255, 0, 0), HT_RGB32::rgb(0, 0, 255)}),
              pixels_of(call));
    // Gray colours keep the indexed action, as their levels.
    testing::write_palette_png(folder / "g.png", 3, 1, {0, 1, 2}, {{0, 0, 0}, {200, 200, 200}, {255, 255, 255}});
    // Same primitive type and still no palette: the colours in the file alone decide which action
    // is played.
    call = played(R"({"type": "index_image", "file": "g.png", "position": [100, 50]})");
    EXPECT_EQ(HT_ACTION_DCI_INDEXED_IMAGE, call.action);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 200, 255}), call.rows);
}

// Gray level 0 is black, while index 0 of a palette without entry 0 is the white paper: a
// black-on-white scan must not come out inverted.
TEST_F(Drawing_Images, GrayLevelsBecomeTheRenderersNearestIndices) {
    // The levels are the two extremes, one close to a palette gray and one between two candidates.
    testing::write_gray_png(folder / "g.png", 4, 1, {0, 255, 100, 30});
    HT_Palette palette;
    palette.set_entry(1, HT_RGB32::rgb(0, 0, 0));
    palette.set_entry(2, HT_RGB32::rgb(102, 102, 102));
    palette.set_entry(3, HT_RGB32::rgb(255, 0, 0));
    // Level 0 is entry 1, 255 is the paper at index 0, and 100 is nearest to the 102 gray at index
    // 2. Level 30 goes to black, 30 away, rather than to the gray, 72 away.
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 2, 1}),
              played(R"({"type": "index_image", "file": "g.png", "position": [0, 0]})", {}, &palette).rows);
    // With entry 0 in use there is no implied white any more. Level 255 now falls to the 102 gray
    // at index 2, and level 30 to the new entry, 10 away, instead of black.
    palette.set_entry(0, HT_RGB32::rgb(40, 40, 40));  // an entry 0 in use is a colour like any other
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 2, 0}),
              played(R"({"type": "index_image", "file": "g.png", "position": [0, 0]})", {}, &palette).rows);
}

// No palette is given here, so levels pass through unchanged, from PNG and JPEG alike.
TEST_F(Drawing_Images, GrayImagesGiveTheirLevelsAsIndices) {
    testing::write_gray_png(folder / "g.png", 2, 2, {0, 80, 160, 255});
    EXPECT_EQ((std::vector<std::uint8_t>{0, 80, 160, 255}),
              played(R"({"type": "index_image", "file": "g.png", "position": [0, 0]})").rows);
    // A uniform picture, so that exact levels can be asked of a lossy format.
    testing::write_gray_jpeg(folder / "g.jpg", 8, 8, std::vector<std::uint8_t>(64, 200));
    EXPECT_EQ(std::vector<std::uint8_t>(64, 200),
              played(R"({"type": "index_image", "file": "g.jpg", "position": [0, 0]})").rows);
}

TEST_F(Drawing_Images, RgbRowsAreHostColoursWithAlpha) {
    // The second pixel has alpha 0 but a colour of its own, which must come through neither
    // cleared nor multiplied by the alpha.
    testing::write_rgba_png(folder / "c.png", 2, 1, {255, 0, 0, 255, 10, 20, 30, 0});
    Action_Call call = played(R"({"type": "rgb_image", "file": "c.png", "position": [5, 5]})");
    EXPECT_EQ(HT_ACTION_DCI_RGB_IMAGE, call.action);
    EXPECT_EQ(8, call.row_bytes);
    EXPECT_EQ((std::vector<HT_RGB32>{HT_RGB32::rgb(255, 0, 0, 255), HT_RGB32::rgb(10, 20, 30, 0)}), pixels_of(call));
}

// The picture has a single colour, so the lossy format can shift it only slightly and no edges
// blur.
TEST_F(Drawing_Images, ColourJpegGivesRgbRows) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {30, 120, 220});
    testing::write_rgb_jpeg(folder / "c.jpg", 8, 8, rgb);
    Action_Call call = played(R"({"type": "rgb_image", "file": "c.jpg", "position": [0, 7]})");
    // Has to hold before pixel 27 is read, which is column 3 of row 3, inside the picture.
    ASSERT_EQ(64u * 4, call.rows.size());
    HT_RGB32 p = pixels_of(call)[27];
    // JPEG stores colours converted and quantized, so each channel may be off by a little.
    EXPECT_NEAR(30, p.r, 2);
    EXPECT_NEAR(120, p.g, 2);
    EXPECT_NEAR(220, p.b, 2);
    // JPEG has no alpha; the pixels come out opaque.
    EXPECT_EQ(255, p.a);
}

TEST_F(Drawing_Images, BitonalRowsAreOneBitPerPixelMostSignificantFirstWithBlackDarkerThanMiddleGray) {
    // 10 pixels a row: padding bits stay 0; a transparent black pixel is paper, so white.
    std::vector<std::uint8_t> rgba;
    // 127 and 128 are on either side of the threshold: the first counts as black, the second as
    // white.
    const int levels[10] = {0, 255, 127, 128, 0, 0, 255, 255, 0, 0};
    // Each level is written to all three channels to make a gray; only the last pixel gets alpha
    // 0.
    for (int i = 0; i < 10; ++i) rgba.insert(rgba.end(), {std::uint8_t(levels[i]), std::uint8_t(levels[i]), std::uint8_t(levels[i]), std::uint8_t(i == 9 ? 0 : 255)});
    testing::write_rgba_png(folder / "b.png", 10, 1, rgba);
    Action_Call call = played(R"({"type": "bitonal_image", "file": "b.png", "position": [0, 0]})");
    EXPECT_EQ(HT_ACTION_DCI_BITONAL_IMAGE, call.action);
    // 10 bits need 2 bytes, the second only partly used.
    EXPECT_EQ(2, call.row_bytes);
    // A set bit is black. The first eight levels give 1 0 1 0 1 1 0 0; the ninth gives 1, the
    // transparent tenth 0, and the six bits left over stay 0.
    EXPECT_EQ((std::vector<std::uint8_t>{0b10101100, 0b10000000}), call.rows);
    EXPECT_EQ(std::optional(HT_Bitonal_Format{2}), call.format);
}

// Two pixels become four columns, so each is doubled, and the single row is repeated for the
// second one. The corners follow the requested size, not the file's: 0 + 4 - 1 = 3 and 10 - 2 + 1
// = 9.
TEST_F(Drawing_Images, SizeResamplesByTheNearestPixel) {
    testing::write_gray_png(folder / "g.png", 2, 1, {10, 20});
    Action_Call call = played(R"({"type": "index_image", "file": "g.png", "position": [0, 10], "size": [4, 2]})");
    EXPECT_EQ(3, call.second.x);
    EXPECT_EQ(9, call.second.y);
    EXPECT_EQ((std::vector<std::uint8_t>{10, 10, 20, 20, 10, 10, 20, 20}), call.rows);
}

TEST_F(Drawing_Images, SharedImageCarriesThePixelsAndTheGivenAttributes) {
    // All 24 bytes are 90, so each of the 6 pixels has alpha 90 as well. The file's 2 x 3 pixels
    // differ from the drawn 20 x 30, so the two sizes cannot be mixed up unnoticed.
    testing::write_rgba_png(folder / "s.png", 2, 3, std::vector<std::uint8_t>(24, 90));
    Action_Call call = played(R"({"type": "shared_image", "file": "s.png", "position": [7, 700], "size": [20, 30],
        "transparent": true, "bitonal": true, "kind": 1, "two_color_marker": 2, "image_color": [1, 2, 3]})");
    EXPECT_EQ(HT_ACTION_DCI_IMAGE, call.action);
    EXPECT_EQ(7, call.first.x);
    EXPECT_EQ(700, call.first.y);
    // The image is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(call.image);
    const HT_Shared_Image& image = *call.image;
    // The primitive gives no format_code, so 8 is the loader's default.
    EXPECT_EQ(8, image.format_code);
    EXPECT_EQ(20, image.width);
    EXPECT_EQ(30, image.height);
    EXPECT_EQ(2, image.pixel_width);
    EXPECT_EQ(3, image.pixel_height);
    EXPECT_EQ(0, image.source_x0);
    EXPECT_EQ(0, image.source_y0);
    // The source rectangle spans the destination grid that the file's pixels are scaled onto.
    EXPECT_EQ(19, image.source_x1);
    EXPECT_EQ(29, image.source_y1);
    // The pixels stay at the file's size, 2 x 3 = 6; unlike row images, a shared image is not
    // resampled to its destination.
    ASSERT_EQ(6u, image.pixels.size());
    EXPECT_EQ(HT_RGB32::rgb(90, 90, 90, 90), image.pixels[5]);
    EXPECT_TRUE(image.transparent);
    EXPECT_TRUE(image.bitonal);
    EXPECT_EQ(1, image.kind);
    EXPECT_EQ(2, image.two_color_marker);
    EXPECT_EQ(1, image.image_color[0]);
    EXPECT_EQ(3, image.image_color[2]);
}

// The picture of a large shared image is decoded row by row into a temporary file (here every
// picture is large): the rows read back are those of the whole decode, for every kind of file.
class Spooled_Pictures : public Drawing_Images {
protected:
    // Checks that the spooled rows of the file are the whole decode's.
    void expect_rows_of_the_whole_decode(const std::string& file) {
        const std::string primitive = R"({"type": "shared_image", "position": [0, 100], "file": ")" + file + "\"}";
        // The reference is decoded with the default limits and so is held in memory.
        const Action_Call whole = played(primitive);
        Drawing_Limits spool_all;
        // With no pixels allowed in memory, even a tiny test file takes the path of a large one.
        spool_all.held_image_pixels = 0;
        // Needs played_too, because the pixels of the first call are still read below. The ASSERT
        // lines leave only this helper; a test that calls it in a loop goes on to its next file.
        const Action_Call spool = played_too(primitive, spool_all);
        ASSERT_TRUE(whole.image && spool.image);
        // If the reference were spooled as well, the comparison would prove nothing.
        ASSERT_FALSE(whole.image->picture_source);
        const int w = whole.image->pixel_width, h = whole.image->pixel_height;
        ASSERT_EQ(std::size_t(w) * std::size_t(h), whole.image->pixels.size());
        EXPECT_EQ(w, spool.image->pixel_width);
        EXPECT_EQ(h, spool.image->pixel_height);
        ASSERT_TRUE(spool.image->picture_source);
        // A spooled image holds no pixels itself; they come only through its picture source.
        EXPECT_TRUE(spool.image->pixels.empty());
        // read_row gets a bare pointer, so the buffer must have room for a full row of w pixels.
        std::vector<HT_RGB32> row(static_cast<std::size_t>(w));
        for (int y = h - 1; y >= 0; --y) {  // bottom first, as bands ask
            ASSERT_TRUE(spool.image->picture_source->read_row(y, row.data()));
            // Row y of the whole decode starts at y * w, as the size check above guarantees. The
            // first wrong row ends the comparison and is named in the failure.
            ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.image->pixels.begin() + std::ptrdiff_t(y) * w)) << y;
        }
        // Rows run from 0 to h - 1, so row h, one past the last, must be refused by the return
        // value.
        EXPECT_FALSE(spool.image->picture_source->read_row(h, row.data()));
    }

    // Damage that libpng refuses in the image data fails the spooled decode with the same
    // message; the undamaged file gives the same rows.
    void expect_damage_to_fail_as_in_the_whole_decode() {
        const int w = 40, h = 30;
        // Builds the uncompressed PNG stream by hand: each row is a filter byte followed by 120
        // bytes of samples. The filter bytes run through 0 to 4, except in the middle row, which
        // gets the one passed in.
        auto scanlines = [&](int rows, char filter) {
            // Starts from the same value on each call, so the files agree with one another except
            // where damaged. Only the top byte of each step is used, as the low bits of such a
            // generator repeat quickly.
            std::uint32_t noise = 12345;
            std::string s;
            for (int y = 0; y < rows; ++y) {
                s += y == rows / 2 ? filter : char(y % 5);
                for (int i = 0; i < w * 3; ++i) s += char((noise = noise * 1664525u + 1013904223u) >> 24);
            }
            return s;
        };
        // Noise hardly compresses, so 30 rows of 121 bytes, 3630 in all, still fill several chunks
        // of 500 bytes.
        const std::string good = testing::png_from_scanlines(w, h, scanlines(h, 1), 500);
        ASSERT_GT(good.size(), 3000u);  // several IDAT chunks
        std::string flipped_check = good;
        // Counted from the end: 12 bytes of IEND, 4 of the last IDAT chunk's CRC, then the 4 of
        // the Adler-32, whose first byte is at size - 20.
        flipped_check[flipped_check.size() - 20] ^= 0x01;  // the stream's Adler-32, at the end of the last IDAT
        std::string flipped_data = good;
        // The chunk's data starts at 41, after 33 bytes of signature and IHDR and 8 of length and
        // type, so 60 is well inside. The CRC is not recomputed and no longer matches either.
        flipped_data[60] ^= 0x10;  // inside the first IDAT chunk's data
        std::string flipped_crc = good;
        // 33 + 8 + 500 = 541 is the first byte after the chunk's data.
        flipped_crc[33 + 8 + 500] ^= 0x01;  // the first IDAT chunk's CRC
        // A text chunk claiming 1668733733 bytes between the image data and IEND: the rows
        // are all there, the file is refused all the same.
        static constexpr char long_text[] = "\x63\x76\xdb\x25tEXtkey\0value";
        // IEND has no data and takes 12 bytes, so the chunk goes in just before those. The text
        // contains a zero byte, hence the explicit length; the 1 taken off is the literal's own
        // terminator.
        const std::string long_chunk_after =
            good.substr(0, good.size() - 12) + std::string(long_text, sizeof long_text - 1) + good.substr(good.size() - 12);
        // Filter 5 does not exist in PNG, whose types are 0 to 4. The file with too few rows
        // declares 30 in its header but holds data for 27.
        const struct {
            const char* name;
            std::string bytes;
        } cases[] = {
            {"bad filter", testing::png_from_scanlines(w, h, scanlines(h, 5), 500)},
            {"too few rows", testing::png_from_scanlines(w, h, scanlines(h - 3, 1), 500)},
            {"flipped check", flipped_check},
            {"flipped data", flipped_data},
            {"flipped crc", flipped_crc},
            {"cut in the image data", good.substr(0, good.size() / 2)},
            {"long chunk after the image data", long_chunk_after},
        };
        Drawing_Limits spool_all;
        spool_all.held_image_pixels = 0;
        const std::string primitive = R"({"type": "shared_image", "position": [0, 100], "file": "bad.png"})";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case overwrites the same file, so the path in the two messages is the same and
            // only the reason can differ.
            testing::write_bytes(folder / "bad.png", c.bytes);
            const std::string whole = load_error(primitive);
            // Rules out that both ways accept the file, which the comparison after it would take
            // for agreement.
            EXPECT_NE("accepted", whole);
            EXPECT_EQ(whole, load_error(primitive, spool_all));
        }
        // The undamaged file must load, which shows that the cases fail through their damage and
        // not through the way the files are built.
        testing::write_bytes(folder / "good.png", good);
        expect_rows_of_the_whole_decode("good.png");
    }
};

TEST_F(Spooled_Pictures, EveryKindOfPngHasThePixelsOfTheWholeDecode) {
    struct Case {
        const char* name;
        testing::Png_Kind kind;
    };
    // 37 is odd, so at depths under 8 the last byte of a row is only partly used: at depth 1, 37
    // pixels take 5 bytes with 3 bits to spare.
    auto kind = [](int color_type, int bit_depth) {
        testing::Png_Kind k;
        k.width = 37, k.height = 23, k.color_type = color_type, k.bit_depth = bit_depth;
        return k;
    };
    // Takes the kind by value and returns the changed copy, so the base kinds can be used again
    // for other cases.
    auto with = [](testing::Png_Kind k, auto change) {
        change(k);
        return k;
    };
    const testing::Png_Kind rgb = kind(PNG_COLOR_TYPE_RGB, 8), rgba = kind(PNG_COLOR_TYPE_RGB_ALPHA, 8);
    // Large enough that libpng compresses with the full window: rows png_image_data.h reads.
    const testing::Png_Kind big_rgb = with(rgb, [](auto& k) { k.width = 150, k.height = 90; });
    // With its filter byte a row of the first is 451 bytes and of the second 525, giving 90 x 451
    // = 40590 and 70 x 525 = 36750 bytes. Both exceed deflate's largest window of 32768.
    const testing::Png_Kind big_rgba = with(rgba, [](auto& k) { k.width = 131, k.height = 70; });
    // Gamma is in PNG's units of 1/100000: 100000 is linear and 45455 is 1/2.2. The cases combine
    // colour type, depth, gamma, transparency and interlace, since each of them can change how
    // samples become RGBA.
    std::vector<Case> cases = {
        {"rgb", rgb},
        {"rgba", rgba},
        {"big rgb", big_rgb},
        {"big rgba", big_rgba},
        {"srgb gamma", with(big_rgb, [](auto& k) { k.gamma = 45455; })},
        {"srgb chunk", with(rgba, [](auto& k) { k.srgb = true; })},
        {"linear gamma", with(rgb, [](auto& k) { k.gamma = 100000; })},
        {"dark gamma", with(rgba, [](auto& k) { k.gamma = 30000; })},
        {"rgb transparent colour", with(rgb, [](auto& k) { k.transparent_color = true; })},
        {"rgb 16", kind(PNG_COLOR_TYPE_RGB, 16)},
        {"rgba 16", kind(PNG_COLOR_TYPE_RGB_ALPHA, 16)},
        {"rgb 16 gamma", with(kind(PNG_COLOR_TYPE_RGB, 16), [](auto& k) { k.gamma = 70000; })},
        {"gray alpha", kind(PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
        {"gray alpha 16", kind(PNG_COLOR_TYPE_GRAY_ALPHA, 16)},
        {"gray 16 transparent", with(kind(PNG_COLOR_TYPE_GRAY, 16), [](auto& k) { k.transparent_color = true; })},
        {"rgba many chunks", with(big_rgba, [](auto& k) { k.idat_bytes = 61; })},
        {"rgb small window", with(big_rgb, [](auto& k) { k.window_bits = 9; })},
        {"interlaced rgba", with(rgba, [](auto& k) { k.interlaced = true; })},
        {"interlaced gray 2", with(kind(PNG_COLOR_TYPE_GRAY, 2), [](auto& k) { k.interlaced = true; })},
        {"interlaced palette", with(kind(PNG_COLOR_TYPE_PALETTE, 8), [](auto& k) { k.interlaced = true; })},
        {"interlaced rgb gamma", with(rgb, [](auto& k) { k.interlaced = true, k.gamma = 60000; })},
        {"interlaced gray alpha", with(kind(PNG_COLOR_TYPE_GRAY_ALPHA, 8), [](auto& k) { k.interlaced = true; })},
        {"interlaced palette alphas",
         with(kind(PNG_COLOR_TYPE_PALETTE, 4), [](auto& k) { k.interlaced = true, k.transparent_color = true; })},
        {"interlaced rgb transparent", with(rgb, [](auto& k) { k.interlaced = true, k.transparent_color = true; })},
        {"interlaced rgb 16", with(kind(PNG_COLOR_TYPE_RGB, 16), [](auto& k) { k.interlaced = true; })},
        {"interlaced gray 16", with(kind(PNG_COLOR_TYPE_GRAY, 16), [](auto& k) { k.interlaced = true; })},
        {"interlaced rgba 16 gamma",
         with(kind(PNG_COLOR_TYPE_RGB_ALPHA, 16), [](auto& k) { k.interlaced = true, k.gamma = 60000; })},
    };
    for (int depth : {1, 2, 4, 8, 16}) {
        cases.push_back({"gray", kind(PNG_COLOR_TYPE_GRAY, depth)});
        cases.push_back({"gray transparent", with(kind(PNG_COLOR_TYPE_GRAY, depth), [](auto& k) { k.transparent_color = true; })});
        // PNG allows palettes only up to 8 bits an index, while gray goes up to 16.
        if (depth == 16) continue;
        cases.push_back({"palette", kind(PNG_COLOR_TYPE_PALETTE, depth)});
        cases.push_back({"palette alphas", with(kind(PNG_COLOR_TYPE_PALETTE, depth), [](auto& k) { k.transparent_color = true; })});
    }
    // 0 to 4 are all the filter types PNG has. Using one for a whole file makes a mistake in
    // undoing that filter stand out.
    for (int filter = 0; filter <= 4; ++filter) {
        cases.push_back({"rgb one filter", with(big_rgb, [&](auto& k) { k.filter = filter; })});
        cases.push_back({"rgba one filter", with(big_rgba, [&](auto& k) { k.filter = filter; })});
    }
    // Interlaced pictures narrower and shorter than the interlace's blocks, where passes are empty.
    for (int w = 1; w <= 9; ++w)
        for (int h : {1, 2, 3, 5, 8, 9})
            cases.push_back({"interlaced small", with(rgb, [&](auto& k) { k.width = w, k.height = h, k.interlaced = true; })});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Several cases share a name, such as "gray" at five depths, so the trace adds what tells
        // them apart.
        SCOPED_TRACE(std::string(c.name) + ", depth " + std::to_string(c.kind.bit_depth) + ", " +
                     std::to_string(c.kind.width) + " x " + std::to_string(c.kind.height) + ", filter " +
                     std::to_string(c.kind.filter));
        const std::string file = "kind" + std::to_string(i) + ".png";
        testing::write_png_kind(folder / file, c.kind);
        expect_rows_of_the_whole_decode(file);
    }
}

// An interlaced file has the pixels of the same image stored without interlace, whole or
// spooled: for 16-bit files libpng's whole-image API does not give them (the rows filled in
// several passes come out otherwise), so those are read through its row reader.
TEST_F(Spooled_Pictures, AnInterlacedFileHasThePixelsOfTheSameImageNotInterlaced) {
    auto kind = [](int color_type, int bit_depth) {
        testing::Png_Kind k;
        k.width = 37, k.height = 23, k.color_type = color_type, k.bit_depth = bit_depth;
        return k;
    };
    testing::Png_Kind gamma_16 = kind(PNG_COLOR_TYPE_RGB, 16);
    gamma_16.gamma = 60000;
    // Mostly 16-bit kinds, with and without gamma, next to one 8-bit and one palette kind for
    // comparison.
    const testing::Png_Kind kinds[] = {kind(PNG_COLOR_TYPE_RGB, 8),        kind(PNG_COLOR_TYPE_RGB, 16),
                                       kind(PNG_COLOR_TYPE_RGB_ALPHA, 16), kind(PNG_COLOR_TYPE_GRAY, 16),
                                       kind(PNG_COLOR_TYPE_GRAY_ALPHA, 16), kind(PNG_COLOR_TYPE_PALETTE, 4),
                                       gamma_16};
    Drawing_Limits spool_all;
    spool_all.held_image_pixels = 0;
    // A copy, because the loop changes it between writing the two files.
    for (testing::Png_Kind k : kinds) {
        SCOPED_TRACE("colour type " + std::to_string(k.color_type) + ", depth " + std::to_string(k.bit_depth));
        testing::write_png_kind(folder / "flat.png", k);
        // The only difference between the files, so their pixels must be equal.
        k.interlaced = true;
        testing::write_png_kind(folder / "interlaced.png", k);
        auto primitive = [](const char* file) {
            return std::string(R"({"type": "shared_image", "position": [0, 100], "file": ")") + file + "\"}";
        };
        const Action_Call flat = played(primitive("flat.png"));
        // Default limits, so both pictures are held whole; played_too keeps the first one's pixels
        // alive for the comparison.
        const Action_Call interlaced = played_too(primitive("interlaced.png"), {});
        ASSERT_TRUE(flat.image && interlaced.image);
        EXPECT_EQ(flat.image->pixels, interlaced.image->pixels);
        // Together with the comparison above, this ties the spooled rows to the flat file too:
        // flat equals interlaced, and interlaced equals its spooled form.
        expect_rows_of_the_whole_decode("interlaced.png");
    }
}

TEST_F(Spooled_Pictures, JpegsHaveThePixelsOfTheWholeDecode) {
    // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
    // filled.
    const int w = 37, h = 23;
    std::vector<std::uint8_t> samples(std::size_t(w) * h * 3);
    // The samples vary from one to the next without a short period, so a shifted row or swapped
    // channel would show. Sums above 255 wrap in the cast.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7919 % 251 + i / 97);
    testing::write_rgb_jpeg(folder / "rgb.jpg", w, h, samples);
    // One byte a pixel: the first 37 x 23 = 851 samples serve as gray levels.
    testing::write_gray_jpeg(folder / "gray.jpg", w, h, std::vector<std::uint8_t>(samples.begin(), samples.begin() + w * h));
    for (const char* file : {"rgb.jpg", "gray.jpg"}) {
        SCOPED_TRACE(file);
        expect_rows_of_the_whole_decode(file);
    }
}

// A row image of a large file has its file decoded into a temporary file first, so that its
// pixels take memory only once they are all there: the rows are the same.
TEST_F(Spooled_Pictures, RowImagesOfLargeFilesHaveTheSameRows) {
    testing::Png_Kind kind;
    kind.width = 31, kind.height = 17, kind.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    testing::write_png_kind(folder / "rgba.png", kind);
    // Reuses the same object once the first file is written, keeping its size and changing the
    // rest, so the second file is interlaced and packs two pixels into a byte.
    kind.interlaced = true, kind.color_type = PNG_COLOR_TYPE_GRAY, kind.bit_depth = 4;
    testing::write_png_kind(folder / "gray.png", kind);
    Drawing_Limits spool_all;
    spool_all.held_image_pixels = 0;
    for (const char* type : {"rgb_image", "bitonal_image"})
        for (const char* file : {"rgba.png", "gray.png"}) {
            SCOPED_TRACE(std::string(type) + " " + file);
            // 40 x 20 differs from the file's 31 x 17, so the rows are also resampled, from the
            // temporary file in one case and from memory in the other.
            const std::string primitive = std::string(R"({"type": ")") + type + R"(", "position": [0, 100], "file": ")" +
                                          file + R"(", "size": [40, 20]})";
            const Action_Call whole = played(primitive);
            const Action_Call spooled = played_too(primitive, spool_all);
            // Two empty results would be equal as well, so the reference must have rows.
            EXPECT_FALSE(whole.rows.empty());
            EXPECT_EQ(whole.rows, spooled.rows);
        }
}

// Damage that libpng refuses in the image data fails the spooled decode with the same message.
TEST_F(Spooled_Pictures, DamagedImageDataFailsAsInTheWholeDecode) { expect_damage_to_fail_as_in_the_whole_decode(); }

// The many-core inflate (taken here by small files, their streams cut into kilobyte chunks)
// gives the rows and the failures of the serial one: each filter, RGB and RGBA, the stream in
// many chunks, a window smaller than the full one.
TEST_F(Spooled_Pictures, ImageDataInflatedOnSeveralCoresGivesTheSameRowsAndFailures) {
    // With fewer than two threads the parallel path would not run, and the test would only repeat
    // the serial one.
    if (HT_Thread_Pool::shared().threads() < 2) GTEST_SKIP() << "a single processor inflates serially";
    Png_Data_Split split;
    // Zero lets streams of any size take the parallel path, and the small chunks make sure that
    // even these test files are split.
    split.parallel_from_bytes = 0;
    split.inflate.chunk_bytes = 1024;
    set_png_data_split_for_test(split);
    // The split is a setting shared by later tests, so a destructor puts the default back on
    // whichever way the test ends.
    struct Default_Split {
        ~Default_Split() { set_png_data_split_for_test({}); }
    } restore;
    testing::Png_Kind rgb, rgba;
    rgb.width = 150, rgb.height = 90, rgb.color_type = PNG_COLOR_TYPE_RGB, rgb.bit_depth = 8;
    rgba.width = 131, rgba.height = 70, rgba.color_type = PNG_COLOR_TYPE_RGB_ALPHA, rgba.bit_depth = 8;
    std::vector<testing::Png_Kind> kinds;
    // Five filters for two colour types give ten kinds; the two added after the loop make twelve.
    for (int filter = 0; filter <= 4; ++filter)
        for (testing::Png_Kind k : {rgb, rgba}) {
            k.filter = filter;
            kinds.push_back(k);
        }
    // IDAT chunks of 61 bytes scatter the compressed stream over many small pieces of the file.
    kinds.push_back(rgba), kinds.back().idat_bytes = 61;
    // 9 window bits mean a window of 512 bytes, where the full one has 32768.
    kinds.push_back(rgb), kinds.back().window_bits = 9;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string file = "many" + std::to_string(i) + ".png";
        testing::write_png_kind(folder / file, kinds[i]);
        expect_rows_of_the_whole_decode(file);
    }
    // Runs while the split is still in force, so the damaged files must also give the same
    // messages when inflated in parallel.
    expect_damage_to_fail_as_in_the_whole_decode();
}

// A file cut short fails the same way spooled or whole.
TEST_F(Drawing_Images, SpooledFilesCutShortFailAsWholeOnes) {
    std::vector<std::uint8_t> noise(40 * 40 * 3);
    // The multiplication scatters the bytes so that they compress badly, which keeps most of the
    // file's length in image data.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    testing::write_png_rows(folder / "full.png", 40, 40, PNG_COLOR_TYPE_RGB, noise);
    testing::write_rgb_jpeg(folder / "full.jpg", 40, 40, noise);
    Drawing_Limits spool_all;
    spool_all.held_image_pixels = 0;
    for (const char* name : {"png", "jpg"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testing::read_bytes(folder / (std::string("full.") + name));
        // Half of the file keeps the header intact, so decoding starts and then runs out of data.
        testing::write_bytes(folder / (std::string("cut.") + name), bytes.substr(0, bytes.size() / 2));
        const std::string primitive =
            std::string(R"({"type": "shared_image", "position": [0, 100], "file": "cut.)") + name + "\"}";
        const std::string whole = load_error(primitive);
        // A cut file accepted in both ways would otherwise pass as equal.
        EXPECT_NE("accepted", whole);
        EXPECT_EQ(whole, load_error(primitive, spool_all));
    }
}

// 4 x 5 pixels of 4 bytes make the 80 given. Without a size the destination takes the file's own,
// and the format_code in the text replaces the default.
TEST_F(Drawing_Images, ImageWithoutSizeIsDrawnAtItsPixelSize) {
    testing::write_rgba_png(folder / "s.png", 4, 5, std::vector<std::uint8_t>(80, 0));
    Action_Call call = played(R"({"type": "shared_image", "file": "s.png", "position": [0, 0], "format_code": 3})");
    EXPECT_EQ(4, call.image->width);
    EXPECT_EQ(5, call.image->height);
    EXPECT_EQ(3, call.image->format_code);
}

// Each primitive below keeps exactly 100 pixels (a row image its destination, a shared image its
// file's): one fits a limit of 100, the second is refused, so that a small file naming many large
// images cannot exhaust memory.
TEST_F(Drawing_Images, ImagePixelsOfAllPrimitivesTogetherAreLimited) {
    testing::write_gray_png(folder / "g.png", 5, 5, std::vector<std::uint8_t>(25, 0));
    testing::write_gray_png(folder / "g10.png", 10, 10, std::vector<std::uint8_t>(100, 0));
    Drawing_Limits limits;
    // The row images scale a 25-pixel file up to 10 x 10, 20 x 5 and 50 x 2, each 100 pixels. The
    // shared image counts its file's 10 x 10 and not the 900 x 900 it is drawn at.
    limits.max_image_pixels = 100;
    for (const char* primitive : {R"({"type": "index_image", "file": "g.png", "position": [0, 0], "size": [10, 10]})",
                                  R"({"type": "rgb_image", "file": "g.png", "position": [0, 0], "size": [20, 5]})",
                                  R"({"type": "bitonal_image", "file": "g.png", "position": [0, 0], "size": [50, 2]})",
                                  R"({"type": "shared_image", "file": "g10.png", "position": [0, 0], "size": [900, 900]})"}) {
        SCOPED_TRACE(primitive);
        // Exactly 100 is still allowed.
        EXPECT_EQ("accepted", load_error(primitive, limits));
        // The second copy would bring the total to 200, so the error names index 1.
        EXPECT_EQ("d.json: primitives[1]: the drawing has more than 100 image pixels, the most a drawing may have",
                  load_error(std::string(primitive) + ", " + primitive, limits));
    }
}

// libpng would allocate what a chunk claims before reading it: 1.6 GB for this 100-byte file.
TEST_F(Drawing_Images, PngChunkLongerThanTheRestOfTheFileIsRefusedBeforeDecoding) {
    testing::write_gray_png(folder / "g.png", 1, 1, {0});
    std::string png = testing::read_bytes(folder / "g.png");
    // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC.
    const std::size_t after_header = 8 + 25;  // the signature and the IHDR chunk
    // A text chunk's length (1668733733), type and the start of its data.
    static constexpr char chunk[] = "\x63\x76\xdb\x25tEXtkey\0value";
    // The zero byte inside the chunk would end a plain C string, so its length is passed. The
    // claimed size is far beyond the bytes that follow, which is all the check needs.
    testing::write_bytes(folder / "text.png",
                         png.substr(0, after_header) + std::string(chunk, sizeof chunk - 1) + png.substr(after_header));
    // Both types are tried, as one reads the file for colours and the other for indices.
    for (const char* type : {"rgb_image", "index_image"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ("d.json: primitives[0] (" + std::string(type) + "): " + path("text.png") +
                      ": PNG: a chunk is longer than the rest of the file",
                  load_error(std::string(R"({"type": ")") + type + R"(", "file": "text.png", "position": [0, 0]})"));
    }
}

TEST_F(Drawing_Images, BadImageFilesNameTheFileAndThePrimitive) {
    // The name ends in .png, yet the message says it is neither format: the content decides, not
    // the extension.
    testing::write_bytes(folder / "text.png", "not an image at all");
    testing::write_gray_png(folder / "whole.png", 8, 8, std::vector<std::uint8_t>(64, 7));
    std::string whole = testing::read_bytes(folder / "whole.png");
    // Removes the 12 bytes of IEND, the 4 of the image chunk's CRC and the last 4 of its data.
    testing::write_bytes(folder / "cut.png", whole.substr(0, whole.size() - 20));
    testing::write_rgba_png(folder / "rgb.png", 1, 1, {1, 2, 3, 4});
    testing::write_rgb_jpeg(folder / "rgb.jpg", 8, 8, std::vector<std::uint8_t>(192, 9));
    std::string jpeg = testing::read_bytes(folder / "rgb.jpg");
    testing::write_bytes(folder / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    // One pixel over the limit of 20000, which holds for each side: the picture has only 20001
    // pixels in all.
    testing::write_gray_png(folder / "wide.png", 20001, 1, std::vector<std::uint8_t>(20001, 0));

    // All the failing primitives differ only in type and file, and the position plays no part in
    // them.
    auto primitive = [](const char* type, const char* file) {
        return std::string(R"({"type": ")") + type + R"(", "file": ")" + file + R"(", "position": [0, 0]})";
    };
    // The end of this message is the operating system's own text for a missing file.
    EXPECT_EQ("d.json: primitives[0] (rgb_image): " + path("missing.png") + ": cannot be read: No such file or directory",
              load_error(primitive("rgb_image", "missing.png")));
    EXPECT_EQ("d.json: primitives[0] (shared_image): " + path("text.png") + ": not a PNG or JPEG file",
              load_error(primitive("shared_image", "text.png")));
    // An index image accepts gray or palette files only; colours are not reduced to indices. The
    // JPEG after it is refused for the same reason.
    EXPECT_EQ("d.json: primitives[0] (index_image): " + path("rgb.png") +
                  ": an RGB PNG; index images need a palette or gray image",
              load_error(primitive("index_image", "rgb.png")));
    EXPECT_EQ("d.json: primitives[0] (index_image): " + path("rgb.jpg") +
                  ": a colour JPEG; index images need a palette or gray image",
              load_error(primitive("index_image", "rgb.jpg")));
    EXPECT_EQ("d.json: primitives[0] (bitonal_image): " + path("wide.png") +
                  ": 20001 x 1 pixels; images larger than 20000 x 20000 pixels are refused",
              load_error(primitive("bitonal_image", "wide.png")));
    EXPECT_EQ("d.json: primitives[0] (index_image): " + path("wide.png") +
                  ": 20001 x 1 pixels; images larger than 20000 x 20000 pixels are refused",
              load_error(primitive("index_image", "wide.png")));
    for (const char* type : {"rgb_image", "index_image"}) {
        SCOPED_TRACE(type);
        // Only the beginning is compared: drawing, primitive, file and format. The wording of the
        // decoding error after it is left open.
        EXPECT_TRUE(load_error(primitive(type, "cut.png")).starts_with("d.json: primitives[0] (" + std::string(type) +
                                                                       "): " + path("cut.png") + ": PNG: "));
    }
    EXPECT_TRUE(load_error(primitive("rgb_image", "cut.jpg"))
                    .starts_with("d.json: primitives[0] (rgb_image): " + path("cut.jpg") + ": JPEG: "));
}

}  // namespace
}  // namespace trv8::input
