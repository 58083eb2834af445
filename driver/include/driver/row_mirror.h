#pragma once
// Raster rows turned end for end. The plotter prints a raster from the image's lower right
// corner, rows climbing and pixels running leftwards, so every image goes out last row first
// with each row mirrored.

#include <cstdint>

// The first `pixels` pixels of `from` in reverse order into `to` (which must not overlap it), at
// 1, 8 or 32 bits a pixel; one-bit rows are most significant bit first and padded with 0.
void mirror_row_pixels(const std::uint8_t* from, std::int32_t pixels, int bits_per_pixel, std::uint8_t* to);
