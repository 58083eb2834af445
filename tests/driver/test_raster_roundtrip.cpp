// A photo-like image in every raster mode, read back from the job: PackBits undone, planes put
// together, Y offsets made empty rows; what comes back is, pixel for pixel, what the driver was
// given after dithering (or as it was, in contone).
#include <cmath>
#include <random>

#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Smooth shading, fine noise, a hard edge, flat areas, white rows inside and, with `white_end`,
// at the raster's end: the picture's top rows, which the host delivers last.
HT_Smart_Pointer<HT_Shared_Image> photo(std::int32_t width, std::int32_t height, bool white_end) {
    std::mt19937 random(11);
    return picture(width, height, [&, width](std::int32_t x, std::int32_t y) {
        if ((y >= 20 && y < 24) || (white_end && y < 3)) return HT_RGB32::rgb(255, 255, 255);
        const double sx = x / double(width), sy = y / double(height);
        const int noise = static_cast<int>(random() % 9) - 4;
        auto clamp = [&](double v) { return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, v + noise))); };
        if (x > width * 3 / 4) return HT_RGB32::rgb(128, 128, 128);  // flat: packs in every mode
        const double r = 128 + 120 * std::sin(6 * sx) * std::cos(4 * sy), g = 255 * sy, b = x < width / 2 ? 40 : 220;
        return HT_RGB32::rgb(clamp(r), clamp(g), clamp(b));
    });
}

// Row y as the converter hands it on: the colours the host delivers.
Bytes picture_row(const HT_Shared_Image& image, std::int32_t y) {
    Bytes row;
    for (std::int32_t x = 0; x < image.width; ++x) {
        const HT_RGB32 p = delivered(image, x, y);
        row.insert(row.end(), {p.r, p.g, p.b});
    }
    return row;
}

bool all_white(const Bytes& row) {
    return std::all_of(row.begin(), row.end(), [](std::uint8_t v) { return v == 255; });
}

// What the job must carry for one row: a white row is skipped in dithered modes and sent as
// it is in contone modes.
std::vector<Bytes> expected_transfers(const Raster_Mode& mode, const Bytes& rgb, std::int32_t row_number) {
    const bool color = mode.color_code == 4;
    if (mode.depth_code == 3) {
        if (color) return {rgb};
        Bytes gray;
        for (std::size_t k = 0; k < rgb.size(); k += 3) gray.push_back(dither::gray(rgb[k], rgb[k + 1], rgb[k + 2]));
        return {gray};
    }
    if (all_white(rgb)) return {};
    const auto planes = dithered_planes(rgb, row_number, color);
    if (!color) return {planes[0]};
    return {Bytes{}, planes[0], planes[1], planes[2]};
}

class Raster_Roundtrip : public Image_Test {};

TEST_F(Raster_Roundtrip, ThePhotoComesBackInEveryRasterMode) {
    const struct {
        const char* name;
        Raster_Mode mode;
    } modes[] = {{"dithered monochrome", dithered_mono}, {"dithered colour", dithered_color},
                 {"contone gray", contone_mono},         {"contone colour", contone_color},
                 {"two-level colour", {4, 5, 1}},        {"no depth object", {0, std::nullopt, 1}}};
    for (const auto& m : modes)
        for (bool white_end : {false, true}) {
            renew();
            configure(m.mode, 6);
            start();
            const auto image = photo(301, 90, white_end);
            draw(*image);
            const Read_Raster r = read_raster(written());
            const std::string name = std::string(m.name) + (white_end ? ", white end" : "");
            ASSERT_TRUE(r.ended) << name;
            ASSERT_EQ(90u, r.rows.size()) << name;
            for (std::int32_t y = 0; y < 90; ++y)
                ASSERT_EQ(expected_transfers(m.mode, picture_row(*image, y), y), r.rows[static_cast<std::size_t>(y)])
                    << name << " row " << y;
            // Both methods occur: the flat part packs, the noisy rows of monochrome planes may not.
            EXPECT_NE(r.methods.end(), std::find(r.methods.begin(), r.methods.end(), 2)) << name;
        }
}

}  // namespace
}  // namespace trv8::test
