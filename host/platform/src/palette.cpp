#include "host/palette.h"

#include <climits>

void HT_Palette::set_entry(int index, HT_RGB32 color) {
    Entry& e = m_entries.at(static_cast<std::size_t>(index));
    e.color = color;
    ++e.use_count;
}

void HT_Palette::clear_entry(int index) { m_entries.at(static_cast<std::size_t>(index)) = Entry{}; }

int HT_Palette::closest_match(HT_RGB32 color, bool exact) const {
    int best = -1;
    long best_distance = LONG_MAX;
    for (int i = 0; i < size; ++i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        if (e.use_count == 0) continue;
        long dr = e.color.r - color.r, dg = e.color.g - color.g, db = e.color.b - color.b;
        long distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) best = i, best_distance = distance;
        if (distance == 0) break;
    }
    if (exact && best_distance != 0) return -1;
    return best;
}
