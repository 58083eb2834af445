// Ordered dithering: the fixed tone curve and threshold matrix, the table of plane masks, and
// rows of pixels turned into dithered planes or gray bytes.
#include "driver/dither.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dither {

// Built from an 8 x 8 pattern: each value one more to the right half, two more to the lower.
// clang-format off
const std::int32_t threshold[16][16] = {
    {  1, 209,  33, 241,  73, 153, 105, 185,   2, 210,  34, 242,  74, 154, 106, 186},
    {145,  65, 177,  97, 217,   9, 249,  41, 146,  66, 178,  98, 218,  10, 250,  42},
    {193,  17, 225,  49, 137,  89, 169, 121, 194,  18, 226,  50, 138,  90, 170, 122},
    { 81, 129, 113, 161,  25, 201,  57, 233,  82, 130, 114, 162,  26, 202,  58, 234},
    {109, 189,  77, 157,  37, 245,   5, 213, 110, 190,  78, 158,  38, 246,   6, 214},
    {253,  45, 221,  13, 181, 101, 149,  69, 254,  46, 222,  14, 182, 102, 150,  70},
    {173, 125, 141,  93, 229,  53, 197,  21, 174, 126, 142,  94, 230,  54, 198,  22},
    { 61, 237,  29, 205, 117, 165,  85, 133,  62, 238,  30, 206, 118, 166,  86, 134},
    {  3, 211,  35, 243,  75, 155, 107, 187,   4, 212,  36, 244,  76, 156, 108, 188},
    {147,  67, 179,  99, 219,  11, 251,  43, 148,  68, 180, 100, 220,  12, 252,  44},
    {195,  19, 227,  51, 139,  91, 171, 123, 196,  20, 228,  52, 140,  92, 172, 124},
    { 83, 131, 115, 163,  27, 203,  59, 235,  84, 132, 116, 164,  28, 204,  60, 236},
    {111, 191,  79, 159,  39, 247,   7, 215, 112, 192,  80, 160,  40, 248,   8, 216},
    {255,  47, 223,  15, 183, 103, 151,  71, 256,  48, 224,  16, 184, 104, 152,  72},
    {175, 127, 143,  95, 231,  55, 199,  23, 176, 128, 144,  96, 232,  56, 200,  24},
    { 63, 239,  31, 207, 119, 167,  87, 135,  64, 240,  32, 208, 120, 168,  88, 136},
};

const std::uint8_t tone[256] = {
      0,   3,   6,  12,  14,  17,  20,  22,  25,  28,  30,  32,  35,  37,  39,  42,
     44,  46,  48,  50,  52,  54,  56,  58,  60,  62,  64,  66,  68,  70,  72,  73,
     75,  77,  79,  80,  82,  84,  85,  87,  89,  90,  92,  93,  95,  97,  98, 100,
    101, 102, 104, 105, 107, 108, 110, 111, 112, 114, 115, 116, 118, 119, 120, 122,
    123, 124, 126, 127, 128, 129, 130, 132, 133, 134, 135, 136, 138, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157,
    158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 170, 171, 172,
    173, 174, 175, 176, 177, 178, 178, 179, 180, 181, 182, 183, 183, 184, 185, 186,
    187, 188, 188, 189, 190, 191, 191, 192, 193, 194, 194, 195, 196, 197, 197, 198,
    199, 200, 200, 201, 202, 202, 203, 204, 204, 205, 206, 207, 207, 208, 209, 209,
    210, 210, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219,
    220, 220, 221, 221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 227, 228,
    228, 229, 229, 230, 230, 231, 231, 232, 232, 233, 233, 234, 234, 235, 235, 236,
    236, 237, 237, 238, 238, 239, 239, 239, 240, 240, 241, 241, 242, 242, 242, 243,
    243, 244, 244, 245, 245, 245, 246, 246, 246, 247, 247, 248, 248, 248, 249, 249,
    249, 250, 250, 251, 251, 251, 252, 252, 252, 253, 253, 253, 254, 254, 254, 255,
};
// clang-format on

void build_table(Table& table) {
    for (auto& row : table) {
        row[0] = 0;
        row[255] = 0xFFFF;
    }
    for (int level = 1; level <= 254; ++level)
        for (int r = 0; r < 16; ++r) {
            std::uint16_t bits = 0;
            for (int k = 0, mask = 0x8000; k < 16; ++k, mask >>= 1)
                if (level > threshold[r][k] - 1) bits = static_cast<std::uint16_t>(bits | mask);
            table[static_cast<std::size_t>(r)][static_cast<std::size_t>(level)] = bits;
        }
}

namespace {

// A plane word, high byte first, and the two bytes after it cleared.
void store_word(std::uint8_t* plane, std::size_t word, std::uint16_t bits) {
    std::uint8_t* at = plane + 2 * word;
    at[0] = static_cast<std::uint8_t>(bits >> 8);
    at[1] = static_cast<std::uint8_t>(bits);
    at[2] = 0;
    at[3] = 0;
}

}  // namespace

namespace {

// The largest component value that puts ink at each of the 16 positions of a word in this
// matrix row: ink falls on the values up to it. A darker value never has less ink (the tone
// curve rises and a mask bit, once reached, stays set for every higher level), and value 0
// (level 255) is ink everywhere, so each position's ink values run from 0 to that limit.
std::array<std::uint8_t, 16> ink_limits(const std::array<std::uint16_t, 256>& masks) {
    std::array<std::uint8_t, 16> limits{};
    for (int k = 0; k < 16; ++k) {
        const auto bit = static_cast<std::uint16_t>(0x8000u >> k);
        int inked = 0, clear = 256;  // ink at `inked`, none from `clear` on
        while (clear - inked > 1) {
            const int middle = (inked + clear) / 2;
            (masks[static_cast<std::size_t>(255 - tone[middle])] & bit ? inked : clear) = middle;
        }
        limits[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(inked);
    }
    return limits;
}

// The bits of a plane word from 16 values, the first in the most significant bit: set where a
// value is at most its position's limit.
#if defined(__SSE2__)
std::uint16_t word_bits(const std::uint8_t* values, __m128i limits) {
    // The bit order of the word is the reverse of the byte mask's, byte by byte.
    static constexpr auto reversed = [] {
        std::array<std::uint8_t, 256> r{};
        for (int v = 0; v < 256; ++v)
            for (int b = 0; b < 8; ++b)
                if (v & (1 << b)) r[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r[static_cast<std::size_t>(v)] | 0x80 >> b);
        return r;
    }();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    const auto ink = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limits), v)));
    return static_cast<std::uint16_t>(reversed[ink & 0xFF] << 8 | reversed[ink >> 8]);
}
#endif

// The same for the `count` values of a last, shorter word (or any word without SSE2).
std::uint16_t word_bits(const std::uint8_t* values, const std::array<std::uint8_t, 16>& limits, std::size_t count) {
    std::uint16_t bits = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (values[k] <= limits[k]) bits = static_cast<std::uint16_t>(bits | 0x8000u >> k);
    return bits;
}

}  // namespace

void to_planes(const Table& table, std::int32_t row, std::size_t n, bool color, std::uint8_t* const components[3],
               std::uint8_t* const planes[3]) {
    // Each position of the row's matrix phase takes ink up to a limit: a compare a pixel and
    // plane, 16 at a time.
    const std::array<std::uint8_t, 16> limits = ink_limits(table[static_cast<std::size_t>(row & 15)]);
#if defined(__SSE2__)
    const __m128i limit_vector = _mm_loadu_si128(reinterpret_cast<const __m128i*>(limits.data()));
#endif
    std::uint8_t gray_word[16];
    for (std::size_t start = 0, word = 0; start < n; start += 16, ++word) {
        const std::size_t count = n - start < 16 ? n - start : 16;
        const std::uint8_t* values[3] = {components[0] + start, components[1] + start, components[2] + start};
        if (!color) {
            // All three planes of a gray pixel agree.
            for (std::size_t k = 0; k < count; ++k) gray_word[k] = gray(values[0][k], values[1][k], values[2][k]);
            values[0] = values[1] = values[2] = gray_word;
        }
        std::uint16_t bits[3];
        for (int j = 0; j < (color ? 3 : 1); ++j) {
#if defined(__SSE2__)
            if (count == 16) {
                bits[j] = word_bits(values[j], limit_vector);
                continue;
            }
#endif
            bits[j] = word_bits(values[j], limits, count);
        }
        if (!color) bits[1] = bits[2] = bits[0];
        for (int j = 0; j < 3; ++j) store_word(planes[j], word, bits[j]);
    }
    // The components are left white for the next row.
    for (int j = 0; j < 3; ++j) std::memset(components[j], 255, n);
}

void to_gray(std::size_t n, const std::uint8_t* const components[3], std::uint8_t* out) {
    for (std::size_t k = 0; k < n; ++k) out[k] = gray(components[0][k], components[1][k], components[2][k]);
}

}  // namespace dither
