#pragma once
// The row formats of the image service: each writer stores one converted pixel of a row, from
// the picture pixel under it or from nothing (outside the picture or the clip, or transparent).
// set_bytes(pixels) is how much of a row a writer sets whatever it is given; the service
// clears the rest of the row before the row is written.

#include <cstddef>
#include <cstdint>

#include "host/image.h"
#include "palette_lookup.h"

// The pixel laid over paper by its alpha.
HT_RGB32 blend(HT_RGB32 pixel, HT_RGB32 paper);
inline HT_RGB32 over_paper(HT_RGB32 pixel, HT_RGB32 paper) {
    return pixel.a == 255 ? HT_RGB32::rgb(pixel.r, pixel.g, pixel.b) : blend(pixel, paper);
}
// Ink of a two-colour conversion: darker than middle gray when laid over white.
bool is_ink(HT_RGB32 pixel);

struct Bits_Writer {
    std::uint8_t* row;
    static std::size_t set_bytes(std::int32_t) { return 0; }  // ink bits are added to a clear row
    void put(std::int32_t x, const HT_RGB32* pixel) const {
        if (pixel && is_ink(*pixel)) row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
};

struct Two_Index_Writer {
    std::uint8_t* row;
    std::uint8_t paper, ink;
    static std::size_t set_bytes(std::int32_t pixels) { return static_cast<std::size_t>(pixels); }
    void put(std::int32_t x, const HT_RGB32* pixel) const { row[x] = !pixel ? 0 : is_ink(*pixel) ? ink : paper; }
};

struct Index_Writer {
    std::uint8_t* row;
    const Palette_Lookup& lookup;
    std::uint8_t nothing;
    static std::size_t set_bytes(std::int32_t pixels) { return static_cast<std::size_t>(pixels); }
    void put(std::int32_t x, const HT_RGB32* pixel) const {
        if (!pixel) {
            row[x] = nothing;
            return;
        }
        HT_RGB32 c = over_paper(*pixel, HT_RGB32::rgb(255, 255, 255));
        int index = lookup.index(c.r, c.g, c.b);
        row[x] = static_cast<std::uint8_t>(index < 0 ? 0 : index);
    }
};

struct Color_Writer {
    std::uint8_t* row;
    HT_RGB32 paper, key, ink;
    bool two_level;  // a two-level picture: ink or paper
    static std::size_t set_bytes(std::int32_t pixels) { return 4 * static_cast<std::size_t>(pixels); }
    void put(std::int32_t x, const HT_RGB32* pixel) const {
        std::uint8_t* out = row + 4 * static_cast<std::size_t>(x);
        HT_RGB32 c = !pixel ? key : two_level ? (is_ink(*pixel) ? ink : paper) : over_paper(*pixel, paper);
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = pixel ? 255 : 0;
    }
};
