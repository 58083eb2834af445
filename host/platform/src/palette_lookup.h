#pragma once
// Palette indices for many pixels: the palette's closest match for each colour, remembered in
// a direct-mapped table so that a colour seen before costs no search.

#include <cstdint>
#include <vector>

#include "host/palette.h"

class Palette_Lookup {
public:
    explicit Palette_Lookup(const HT_Palette& palette);
    // The entry closest to the colour, or -1 when no entry is in use.
    int index(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    struct Slot {
        std::uint32_t color = 0;  // bit 24 set: the slot holds a colour
        std::int32_t index = -1;
    };
    const HT_Palette& m_palette;
    std::vector<Slot> m_slots;
};
