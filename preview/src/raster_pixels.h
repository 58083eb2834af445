// One RTL raster row, as decompressed planes, turned into picture pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ink.h"
#include "raster_layout.h"

namespace trv8::preview {

using RowPlanes = std::vector<std::vector<std::uint8_t>>;

// How many pixels the row's data describes.
std::size_t row_pixel_count(const RasterLayout& layout, const RowPlanes& planes);

// Premultiplied ARGB words, one per pixel of `out`; 0 where a pixel marks nothing (white under
// transparency or merge, or past the end of the row's data).
void decode_row_pixels(const RasterLayout& layout, const RowPlanes& planes, const Ink& ink,
                       std::span<std::uint32_t> out);

}  // namespace trv8::preview
