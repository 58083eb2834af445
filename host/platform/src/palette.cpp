/*
 * Keeps a table of colours, each with a use count, and finds the entry nearest to a given colour.
 * Setting an entry, directly or by installing a cube or ramp, raises its count and releasing
 * lowers it; entries at zero are passed over in matching.
 */
#include "host/palette.h"

#include <climits>

#include "host/color_cube.h"
#include "host/gray_ramp.h"

void HT_Palette::set_entry(int index, HT_RGB32 color) {
    Entry& e = m_entries.at(static_cast<std::size_t>(index));
    e.color = color;
    // Counts up even when the entry was already in use: set twice and released once, it still
    // takes part in matching.
    ++e.use_count;
}

void HT_Palette::clear_entry(int index) { m_entries.at(static_cast<std::size_t>(index)) = Entry{}; }

void HT_Palette::release_entry(int index) {
    Entry& e = m_entries.at(static_cast<std::size_t>(index));
    if (e.use_count > 0) --e.use_count;
}

bool HT_Palette::install(const HT_Color_Cube& cube) {
    if (!cube.validate()) return false;
    for (int i = 0; i < cube.count(); ++i) set_entry(cube.start_index() + i, cube.color(i));
    return true;
}

bool HT_Palette::install(const HT_Gray_Ramp& ramp) {
    if (!ramp.validate()) return false;
    for (int i = 0; i < ramp.count(); ++i) set_entry(ramp.start_index() + i, ramp.color(i));
    return true;
}

// Replaces the whole table, use counts included, whereas a cube or ramp only sets its own range.
void HT_Palette::install(const HT_Palette& other) { m_entries = other.m_entries; }

int HT_Palette::closest_match(HT_RGB32 color, bool exact) const {
    int best = -1;
    long best_distance = LONG_MAX;
    for (int i = 0; i < size; ++i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        if (e.use_count == 0) continue;
        long dr = e.color.r - color.r, dg = e.color.g - color.g, db = e.color.b - color.b;
        long distance = dr * dr + dg * dg + db * db;
        // Strictly smaller, so the lowest index wins among equal distances.
        if (distance < best_distance) best = i, best_distance = distance;
        if (distance == 0) break;
    }
    if (exact && best_distance != 0) return -1;
    return best;
}
