/*
 * Converts an index image's file values through a 256-entry table, built once by renderer_indices
 * and applied to each byte by mapped_rows; colored_rows instead looks the values up in the image's
 * own colours.
 */
#include "index_colors.h"

namespace trv8::input {

namespace {

bool all_gray(const std::array<HT_RGB32, 256>& colors) {
    for (HT_RGB32 c : colors)
        if (c.r != c.g || c.g != c.b) return false;
    return true;
}

}  // namespace

std::optional<Index_Map> renderer_indices(const std::array<HT_RGB32, 256>& colors, const HT_Palette* palette) {
    Index_Map map{};
    if (!palette) {
        if (!all_gray(colors)) return std::nullopt;
        // The three channels are equal here, so red alone gives the level: (90, 90, 90) becomes
        // 90.
        for (std::size_t v = 0; v < map.size(); ++v) map[v] = colors[v].r;
        return map;
    }
    // A copy, because entry 0 may be changed below and the renderer's palette must stay as it is.
    HT_Palette choices;
    choices.install(*palette);
    if (choices.entry(0).use_count == 0) choices.set_entry(0, HT_RGB32::rgb(255, 255, 255));
    for (std::size_t v = 0; v < map.size(); ++v) {
        const int index = choices.closest_match(colors[v], false);
        // A negative index would wrap in the cast, -1 to 255, so it becomes 0.
        map[v] = static_cast<std::uint8_t>(index < 0 ? 0 : index);
    }
    return map;
}

std::vector<std::uint8_t> mapped_rows(const Index_Image& image, const Index_Map& map) {
    std::vector<std::uint8_t> rows(image.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = map[image.rows[i]];
    return rows;
}

std::vector<HT_RGB32> colored_rows(const Index_Image& image) {
    std::vector<HT_RGB32> rows(image.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = (*image.colors)[image.rows[i]];
    return rows;
}

}  // namespace trv8::input
