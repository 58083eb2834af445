#include "driver/row_mirror.h"

#include <algorithm>
#include <array>

namespace {

// Each byte with its bits in reverse order.
constexpr std::array<std::uint8_t, 256> reversed_bits = [] {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit)) r |= 0x80 >> bit;
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r);
    }
    return table;
}();

// Bytes reversed and each byte's bits reversed turn the whole byte row end for end; a row that
// does not fill its last byte then starts with that byte's padding, which a shift removes.
void mirror_bits(const std::uint8_t* from, std::size_t n, std::uint8_t* to) {
    const std::size_t bytes = (n + 7) / 8;
    for (std::size_t k = 0; k < bytes; ++k) to[k] = reversed_bits[from[bytes - 1 - k]];
    const unsigned shift = static_cast<unsigned>(8 * bytes - n);
    if (shift == 0) return;
    for (std::size_t k = 0; k < bytes; ++k) {
        const unsigned next = k + 1 < bytes ? to[k + 1] : 0;
        to[k] = static_cast<std::uint8_t>((to[k] << shift) | (next >> (8 - shift)));
    }
}

}  // namespace

void mirror_row_pixels(const std::uint8_t* from, std::int32_t pixels, int bits_per_pixel, std::uint8_t* to) {
    const std::size_t n = pixels > 0 ? static_cast<std::size_t>(pixels) : 0;
    if (bits_per_pixel == 1)
        mirror_bits(from, n, to);
    else
        std::reverse_copy(from, from + n, to);
}
