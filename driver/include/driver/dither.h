#pragma once
// Ordered dithering of raster rows: a tone curve, a 16 x 16 threshold matrix and the table of
// 16-bit plane masks built from it; and the gray value of a pixel.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dither {

extern const std::int32_t threshold[16][16];  // the values 1 to 256, each once
extern const std::uint8_t tone[256];          // lightens mid-tones

// Bit (15 - k) of table[r][i] is set when level i reaches threshold[r][k].
using Table = std::array<std::array<std::uint16_t, 256>, 16>;
void build_table(Table& table);

// The largest component value that puts ink at each position k of a word, in each matrix row:
// a pixel inks where its value is at most the limit (the comparison the rows are made with).
using Ink_Limits = std::array<std::array<std::uint8_t, 16>, 16>;
Ink_Limits ink_limits(const Table& table);

// (30 first + 59 second + 11 third) / 100.
inline std::uint8_t gray(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    return static_cast<std::uint8_t>((30 * first + 59 * second + 11 * third) / 100);
}

// Where a row's pixels are: three component rows (one byte a pixel), or pixels of 3 or 4 bytes
// at rows[0] whose first three bytes are the components.
struct Pixels {
    const std::uint8_t* rows[3];
    std::size_t bytes_per_pixel;  // 1 for component rows
};

// The planes of n pixels, as to_planes makes them, without changing the pixels: a bit a pixel,
// ceil(n / 8) bytes in each plane; monochrome fills only the first plane. Answers whether
// every pixel is white (255, 255, 255).
bool pixels_to_planes(const Ink_Limits& limits, std::int32_t row, std::size_t n, bool color, const Pixels& pixels,
                      std::uint8_t* const planes[3]);

// One gray byte per pixel.
void pixels_to_gray(std::size_t n, const Pixels& pixels, std::uint8_t* out);

// Three bytes per pixel: first, second and third component.
void pixels_to_rgb(std::size_t n, const Pixels& pixels, std::uint8_t* out);

// The component rows of n pixels into three plane rows (1 = ink, leftmost pixel in the most
// significant bit), in the matrix row of `row`; a monochrome row is made gray first. The
// components are left white. Each plane needs plane_bytes(n) bytes.
void to_planes(const Table& table, std::int32_t row, std::size_t n, bool color, std::uint8_t* const components[3],
               std::uint8_t* const planes[3]);
constexpr std::size_t plane_bytes(std::size_t n) { return 2 * ((n + 15) / 16) + 2; }

// One gray byte per pixel of the component rows.
void to_gray(std::size_t n, const std::uint8_t* const components[3], std::uint8_t* out);

}  // namespace dither
