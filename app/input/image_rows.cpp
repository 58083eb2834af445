/*
 * Converts decoded pixels into what the image primitives hold. index_rows(), rgb_rows() and
 * bitonal_rows() each start from zeroed rows of the placement's size and fill them through one
 * shared nearest-pixel loop, differing only in how a pixel is stored. The set_image functions
 * don't resample: they hand over the pixels at their own size and record the placement beside
 * them.
 */
#include "image_rows.h"

#include <cstring>

namespace trv8::input {

namespace {

// Pixel (x, y) of the placement taken from the nearest source pixel.
template <class T, class F>
void for_each_resampled(const std::vector<T>& source, int source_width, int source_height,
                        const Image_Placement& placement, F&& take) {
    // Integer division rounds down, so the source index stays below the source size: 4 columns
    // spread over 6 take columns 0, 0, 1, 2, 2, 3. An empty placement skips the loops and so the
    // division by zero. The products are made in size_t, as they could overflow an int.
    for (int y = 0; y < placement.height; ++y) {
        std::size_t sy = std::size_t(y) * std::size_t(source_height) / std::size_t(placement.height);
        const T* row = source.data() + sy * std::size_t(source_width);
        for (int x = 0; x < placement.width; ++x) {
            std::size_t sx = std::size_t(x) * std::size_t(source_width) / std::size_t(placement.width);
            take(x, y, row[sx]);
        }
    }
}

Image_Rows empty_rows(const Image_Placement& placement, int row_bytes) {
    Image_Rows rows;
    rows.first = {placement.position.x, placement.position.y, 0};
    // Both corners are inside the image, and y grows upwards: 10 x 20 pixels at (100, 500) end at
    // (109, 481).
    rows.second = {placement.position.x + placement.width - 1, placement.position.y - placement.height + 1, 0};
    rows.row_bytes = row_bytes;
    // Rows have to start at zero, because bitonal_rows only sets bits and leaves white pixels
    // untouched.
    rows.rows.assign(std::size_t(row_bytes) * std::size_t(placement.height), 0);
    return rows;
}

// Luminance of the pixel laid over white paper, in 0 to 255000.
int luminance_over_white(HT_RGB32 pixel) {
    auto over_white = [&](int c) { return (c * pixel.a + 255 * (255 - pixel.a)) / 255; };
    return 299 * over_white(pixel.r) + 587 * over_white(pixel.g) + 114 * over_white(pixel.b);
}

}  // namespace

Image_Rows index_rows(const Index_Pixels& pixels, const Image_Placement& placement) {
    Image_Rows rows = empty_rows(placement, placement.width);
    for_each_resampled(pixels.values, pixels.width, pixels.height, placement, [&](int x, int y, std::uint8_t v) {
        rows.rows[std::size_t(y) * std::size_t(rows.row_bytes) + std::size_t(x)] = v;
    });
    return rows;
}

// Fills all 256 entries, so that any 8-bit value has a colour even when the palette is shorter.
std::array<HT_RGB32, 256> index_colors(const Index_Pixels& pixels) {
    std::array<HT_RGB32, 256> colors;
    for (std::size_t v = 0; v < colors.size(); ++v) {
        const auto level = static_cast<std::uint8_t>(v);
        colors[v] = pixels.palette.empty()       ? HT_RGB32::rgb(level, level, level)
                    : v < pixels.palette.size() ? pixels.palette[v]
                                                : HT_RGB32::rgb(0, 0, 0);
    }
    return colors;
}

Image_Rows rgb_rows(const Rgba_Pixels& pixels, const Image_Placement& placement) {
    Image_Rows rows = empty_rows(placement, placement.width * int(sizeof(HT_RGB32)));
    for_each_resampled(pixels.pixels, pixels.width, pixels.height, placement, [&](int x, int y, HT_RGB32 p) {
        // The rows are plain bytes, so the pixel is copied bytewise rather than stored through a
        // cast pointer.
        std::memcpy(&rows.rows[std::size_t(y) * std::size_t(rows.row_bytes) + std::size_t(x) * sizeof p], &p, sizeof p);
    });
    return rows;
}

Image_Rows bitonal_rows(const Rgba_Pixels& pixels, const Image_Placement& placement) {
    // Rounds up to whole bytes: a width of 10 takes 2 bytes, and pixel 9 is bit 0x40 of the
    // second.
    Image_Rows rows = empty_rows(placement, (placement.width + 7) / 8);
    for_each_resampled(pixels.pixels, pixels.width, pixels.height, placement, [&](int x, int y, HT_RGB32 p) {
        // The threshold is 128 on the scale of 1000, so opaque gray 127 turns black and 128 stays
        // white.
        if (luminance_over_white(p) < 128 * 1000)
            rows.rows[std::size_t(y) * std::size_t(rows.row_bytes) + std::size_t(x / 8)] |=
                static_cast<std::uint8_t>(0x80u >> (x % 8));
    });
    return rows;
}

namespace {

// The grid of the placement, its source rectangle all of it, for a picture of the size given.
void place_picture(HT_Shared_Image& image, const Image_Placement& placement, int pixel_width, int pixel_height) {
    image.width = placement.width;
    image.height = placement.height;
    image.source_x0 = 0;
    image.source_y0 = 0;
    // The source rectangle counts rows and columns of the destination grid; the host's image
    // service scales the file's pixels onto it.
    image.source_x1 = placement.width - 1;
    // The last row and column are included, hence the 1 taken off: a height of 300 ends at 299.
    image.source_y1 = placement.height - 1;
    image.pixel_width = pixel_width;
    image.pixel_height = pixel_height;
}

}  // namespace

// Takes the pixels by value, so a caller that moves them in spares a copy of the whole picture.
void set_image_pixels(HT_Shared_Image& image, Rgba_Pixels pixels, const Image_Placement& placement) {
    place_picture(image, placement, pixels.width, pixels.height);
    image.pixels = std::move(pixels.pixels);
}

void set_image_rows(HT_Shared_Image& image, Spooled_Pixels pixels, const Image_Placement& placement) {
    place_picture(image, placement, pixels.width, pixels.height);
    // Hands over this reference to the spool, which the image then reads from.
    image.picture_source = std::move(pixels.rows);
}

}  // namespace trv8::input
