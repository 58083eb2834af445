#pragma once
// 256-entry palettes: a colour and a use count per entry. Palettes are shared by reference;
// a change to a shared palette copies it first (copy on write through HT_Palette_Ref).

#include <array>
#include <cstdint>

#include "host/geometry.h"
#include "host/object.h"

class HT_Palette : public HT_Counted {
public:
    static constexpr int size = 256;
    struct Entry {
        HT_RGB32 color{0, 0, 0, 0};
        int use_count = 0;
    };

    const Entry& entry(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    // Stores the colour and counts one more use of the entry.
    void set_entry(int index, HT_RGB32 color);
    void clear_entry(int index);
    // The entry whose colour equals `color` (exact) or is nearest to it; -1 when no entry is
    // in use (or, with `exact`, none matches).
    int closest_match(HT_RGB32 color, bool exact) const;

private:
    std::array<Entry, size> m_entries{};
};
