#pragma once
// 256-entry palettes: a colour and a use count per entry. Palettes are counted objects, shared
// through HT_Smart_Pointer (the renderer options hold one that way).

#include <array>
#include <cstdint>

#include "host/geometry.h"
#include "host/object.h"

class HT_Color_Cube;
class HT_Gray_Ramp;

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
    // Counts one use of the entry fewer (never below none).
    void release_entry(int index);

    // Sets the entries from the cube's or ramp's start index on, one per element, as set_entry
    // does. An object that fails its validation installs nothing and answers false.
    bool install(const HT_Color_Cube& cube);
    bool install(const HT_Gray_Ramp& ramp);
    // Takes every entry of `other`, colours and use counts alike.
    void install(const HT_Palette& other);

    // The entry whose colour equals `color` (exact) or is nearest to it; -1 when no entry is
    // in use (or, with `exact`, none matches).
    int closest_match(HT_RGB32 color, bool exact) const;

private:
    std::array<Entry, size> m_entries{};
};
