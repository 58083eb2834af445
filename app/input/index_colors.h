#pragma once
// An index image's values turned into what the renderer it is played on reads: indices of the
// renderer's palette, or, where indices cannot carry the colours, RGB rows.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/palette.h"
#include "input/drawing.h"

namespace trv8::input {

using Index_Map = std::array<std::uint8_t, 256>;

// For each value, the renderer's index whose colour is nearest to the value's colour: an entry
// of the renderer's palette in use, or entry 0 for the white paper when that entry is not in
// use. A renderer without a palette reads an index as its gray level, so there gray colours
// become their level; colours that are not all gray cannot go as indices then (nothing).
std::optional<Index_Map> renderer_indices(const std::array<HT_RGB32, 256>& colors, const HT_Palette* palette);

// The image's rows with every value mapped.
std::vector<std::uint8_t> mapped_rows(const Index_Image& image, const Index_Map& map);
// The image's rows as the colours of its values, one HT_RGB32 a pixel.
std::vector<HT_RGB32> colored_rows(const Index_Image& image);

}  // namespace trv8::input
