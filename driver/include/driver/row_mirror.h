#pragma once
// Pre-converted raster rows turned end for end. The host hands index and bitonal rows from the
// image's left edge, and the plotter lays a raster's pixels from its right edge leftwards.

#include <cstdint>

// The first `pixels` pixels of `from` in reverse order into `to` (which must not overlap it), at
// 1 or 8 bits a pixel; one-bit rows are most significant bit first and padded with 0.
void mirror_row_pixels(const std::uint8_t* from, std::int32_t pixels, int bits_per_pixel, std::uint8_t* to);
