// Ordered dithering: the fixed tone curve and threshold matrix, the table of plane masks, and
// rows of pixels turned into dithered planes or gray bytes.
//
// The per-row work is compiled for each instruction set Highway knows and picked at run time:
// pixels are loaded as whole vectors (interleaved pixels split into components on the way),
// compared with the ink limit of their word position and the comparison's mask bits stored as
// the plane bytes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "driver/dither.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cpuid.h>

#include <array>
#include <cstring>

#include "driver/dither.h"

HWY_BEFORE_NAMESPACE();
namespace dither {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// Without vectors of bytes (no SSSE3): a pixel at a time.
bool PixelsToPlanes(const std::uint8_t* limits, std::size_t n, bool color, const Pixels& pixels,
                    std::uint8_t* const* planes) {
    const std::size_t step = pixels.bytes_per_pixel;
    const std::size_t apart = step == 1 ? 0 : 1;  // from one component to the next
    unsigned all = 255;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* first = step == 1 ? pixels.rows[0] + k : pixels.rows[0] + step * k;
        std::uint8_t c[3] = {first[0], step == 1 ? pixels.rows[1][k] : first[apart],
                             step == 1 ? pixels.rows[2][k] : first[2 * apart]};
        all &= unsigned(c[0] & c[1] & c[2]);
        if (!color) c[0] = gray(c[0], c[1], c[2]);
        const auto bit = static_cast<std::uint8_t>(0x80u >> (k & 7));
        for (std::size_t j = 0; j < (color ? 3u : 1u); ++j) {
            std::uint8_t& byte = planes[j][k / 8];
            byte = static_cast<std::uint8_t>((k & 7) == 0 ? 0 : byte);
            if (c[j] <= limits[k & 15]) byte = static_cast<std::uint8_t>(byte | bit);
        }
    }
    return all == 255;
}

void PixelsToGray(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    const std::size_t step = pixels.bytes_per_pixel;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* first = pixels.rows[0] + step * k;
        out[k] = step == 1 ? gray(pixels.rows[0][k], pixels.rows[1][k], pixels.rows[2][k])
                           : gray(first[0], first[1], first[2]);
    }
}
void PixelsToRgb(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    for (std::size_t k = 0; k < n; ++k, out += 3) std::memcpy(out, pixels.rows[0] + pixels.bytes_per_pixel * k, 3);
}
#else
using D8 = hn::ScalableTag<std::uint8_t>;
using V8 = hn::Vec<D8>;

// Lane order within each group of 8 reversed, so that a comparison's mask bits, stored, put the
// leftmost pixel in the most significant bit of its byte as the planes want.
alignas(16) constexpr std::uint8_t reverse_eight[16] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};

// The components of the N pixels from pixel i, of kBytes bytes each (1: component rows).
template <std::size_t kBytes>
HWY_INLINE void load_pixels(D8 d, const Pixels& p, std::size_t i, V8& first, V8& second, V8& third) {
    if constexpr (kBytes == 1) {
        first = hn::LoadU(d, p.rows[0] + i);
        second = hn::LoadU(d, p.rows[1] + i);
        third = hn::LoadU(d, p.rows[2] + i);
    } else if constexpr (kBytes == 3) {
        hn::LoadInterleaved3(d, p.rows[0] + 3 * i, first, second, third);
    } else {
        V8 fourth;
        hn::LoadInterleaved4(d, p.rows[0] + 4 * i, first, second, third, fourth);
    }
}

// Calls f.template operator()<kBytes>() for the pixels' form.
template <class F>
HWY_INLINE auto by_form(const Pixels& p, F&& f) {
    switch (p.bytes_per_pixel) {
        case 1:
            return f.template operator()<1>();
        case 3:
            return f.template operator()<3>();
        default:
            return f.template operator()<4>();
    }
}

// The `count` (fewer than N) pixels from pixel i as a whole vector's worth in `room`, white
// after the last: white neither inks nor changes a gray.
Pixels padded_pixels(const Pixels& p, std::size_t i, std::size_t count, std::uint8_t* room, std::size_t lanes) {
    std::memset(room, 255, 4 * lanes);
    if (p.bytes_per_pixel == 1) {
        for (std::size_t j = 0; j < 3; ++j) std::memcpy(room + j * lanes, p.rows[j] + i, count);
        return {{room, room + lanes, room + 2 * lanes}, 1};
    }
    std::memcpy(room, p.rows[0] + p.bytes_per_pixel * i, p.bytes_per_pixel * count);
    return {{room, nullptr, nullptr}, p.bytes_per_pixel};
}

// (30 first + 59 second + 11 third) / 100 in 16-bit lanes, the byte lanes taken as even and odd
// halves; the division is a multiplication by 2^22 / 100 rounded up, exact up to 25500.
HWY_INLINE V8 gray_of(D8 d, V8 first, V8 second, V8 third) {
    const hn::RepartitionToWide<D8> dw;
    const auto weigh = [&](auto a, auto b, auto c) {
        const auto sum = a * hn::Set(dw, 30) + b * hn::Set(dw, 59) + c * hn::Set(dw, 11);
        return hn::ShiftRight<6>(hn::MulHigh(sum, hn::Set(dw, 41944)));
    };
    const auto low = [&](V8 v) { return hn::And(hn::BitCast(dw, v), hn::Set(dw, 0xFF)); };
    const auto high = [&](V8 v) { return hn::ShiftRight<8>(hn::BitCast(dw, v)); };
    const auto even = weigh(low(first), low(second), low(third));
    const auto odd = weigh(high(first), high(second), high(third));
    return hn::BitCast(d, hn::Or(even, hn::ShiftLeft<8>(odd)));
}

#if HWY_TARGET == HWY_AVX2
// Gray of the 32 pixels of kBytes (3 or 4) bytes at `from`, equal to gray_of's, by pairwise
// multiply-adds of the pixels where they lie instead of splitting them into components; their
// components (not a fourth byte) are and-ed into `all`. Three-byte pixels are read 4 bytes past
// the 32nd.
template <std::size_t kBytes>
HWY_INLINE V8 gray_as_they_lie(const std::uint8_t* from, V8& all) {
    // Each 16-byte half holds four pixels: three-byte ones from 12 bytes apart.
    const __m256i spread = kBytes == 3 ? _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1,
                                                          2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)
                                       : _mm256_setr_epi8(0, 1, 2, -1, 4, 5, 6, -1, 8, 9, 10, -1, 12, 13, 14, -1, 0, 1,
                                                          2, -1, 4, 5, 6, -1, 8, 9, 10, -1, 12, 13, 14, -1);
    const __m256i weights = _mm256_set1_epi32(11 << 16 | 59 << 8 | 30), ones = _mm256_set1_epi16(1);
    const __m256i fourth = _mm256_set1_epi32(kBytes == 4 ? static_cast<int>(0xFF000000u) : 0);
    const auto eight = [&](std::size_t q) HWY_ATTR __attribute__((always_inline)) {
        __m256i v;
        if constexpr (kBytes == 3) {
            const auto* at = reinterpret_cast<const __m128i*>(from + 24 * q);
            const auto* next = reinterpret_cast<const __m128i*>(from + 24 * q + 12);
            v = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(at)), _mm_loadu_si128(next), 1);
        } else {
            v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32 * q));
        }
        all = hn::And(all, V8{_mm256_or_si256(v, fourth)});
        return _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(v, spread), weights), ones);
    };
    const __m256i sums[4] = {eight(0), eight(1), eight(2), eight(3)};
    // Sums of at most 25500 in 16 bits, divided as gray_of divides.
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(41944));
    const auto divide = [&](__m256i sum) HWY_ATTR { return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, magic), 6); };
    const __m256i low = divide(_mm256_packs_epi32(sums[0], sums[1])), high = divide(_mm256_packs_epi32(sums[2], sums[3]));
    // Packing leaves the pixels' groups of four in the order 0 2 4 6 | 1 3 5 7.
    return V8{_mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7))};
}
#endif

#if HWY_TARGET == HWY_AVX2
// AMD's processors before Zen 3 (and Hygon's) run pext in microcode, hundreds of cycles each,
// which would make the kernel below many times slower than the one it replaces there.
bool pext_is_fast() {
    static const bool fast = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
        const bool amd = (b == 0x68747541 && d == 0x69746e65 && c == 0x444d4163) ||  // AuthenticAMD
                         (b == 0x6f677948 && d == 0x6e65476e && c == 0x656e6975);    // HygonGenuine
        if (!amd) return true;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
        const unsigned family = (a >> 8 & 0xf) + (a >> 20 & 0xff);
        return family >= 0x19;
    }();
    return fast;
}

// Colour planes of three-byte pixels, 64 pixels a step, while 64 can be read: the bytes
// compared where they lie with the limits of their pixels' positions, the comparisons' bits
// taken apart into the three planes, each byte's bits then put in pixel order. Answers the
// pixels done; their components are and-ed into `all`.
HWY_INLINE std::size_t interleaved_color_planes(const std::uint8_t* limits, std::size_t n, const std::uint8_t* from,
                                                std::uint8_t* const* planes, V8& all) {
    // Limits of 32 pixels' bytes (the same for the next 32): byte k takes that of pixel k / 3.
    const __m256i sixteen = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(limits)));
    const __m256i limit[3] = {
        _mm256_shuffle_epi8(sixteen, _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7,
                                                      7, 7, 8, 8, 8, 9, 9, 9, 10, 10)),
        _mm256_shuffle_epi8(sixteen, _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 0,
                                                      0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5)),
        _mm256_shuffle_epi8(sixteen, _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11,
                                                      12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15))};
    // Every third bit, from bit 0, 1 and 2.
    constexpr std::uint64_t third[3] = {0x9249249249249249u, 0x2492492492492492u, 0x4924924924924924u};
    __m256i ones = all.raw;
    // Held here: stores of plane bytes could otherwise change the pointers, as far as the
    // compiler knows.
    std::uint8_t* const to[3] = {planes[0], planes[1], planes[2]};
    const auto inked = [&](const std::uint8_t* at, __m256i limit_here) HWY_ATTR __attribute__((always_inline)) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        ones = _mm256_and_si256(ones, v);
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, limit_here), v))));
    };
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const std::uint8_t* at = from + 3 * i;
        const std::uint64_t w0 = inked(at, limit[0]) | inked(at + 32, limit[1]) << 32;
        const std::uint64_t w1 = inked(at + 64, limit[2]) | inked(at + 96, limit[0]) << 32;
        const std::uint64_t w2 = inked(at + 128, limit[1]) | inked(at + 160, limit[2]) << 32;
        // Byte 64 w + b holds component (64 w + b) % 3 of pixel (64 w + b) / 3.
        const std::uint64_t first =
            _pext_u64(w0, third[0]) | _pext_u64(w1, third[2]) << 22 | _pext_u64(w2, third[1]) << 43;
        const std::uint64_t second =
            _pext_u64(w0, third[1]) | _pext_u64(w1, third[0]) << 21 | _pext_u64(w2, third[2]) << 43;
        const std::uint64_t third_plane =
            _pext_u64(w0, third[2]) | _pext_u64(w1, third[1]) << 21 | _pext_u64(w2, third[0]) << 42;
        std::memcpy(to[0] + i / 8, &first, 8);
        std::memcpy(to[1] + i / 8, &second, 8);
        std::memcpy(to[2] + i / 8, &third_plane, 8);
    }
    all = V8{ones};
    // Pixel 0 of each byte to its most significant bit: each nibble reversed by a table.
    const __m256i reversed_nibbles =
        _mm256_setr_epi8(0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15, 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3,
                         11, 7, 15);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const auto reverse = [&](__m256i v) HWY_ATTR {
        const __m256i low = _mm256_shuffle_epi8(reversed_nibbles, _mm256_and_si256(v, nibble));
        const __m256i high = _mm256_shuffle_epi8(reversed_nibbles, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
        return _mm256_or_si256(_mm256_slli_epi16(low, 4), high);
    };
    const std::size_t bytes = i / 8;
    for (std::size_t j = 0; j < 3; ++j) {
        std::size_t k = 0;
        for (; k + 32 <= bytes; k += 32) {
            auto* at = reinterpret_cast<__m256i*>(to[j] + k);
            _mm256_storeu_si256(at, reverse(_mm256_loadu_si256(at)));
        }
        for (; k < bytes; k += 8) {
            std::uint64_t word;
            std::memcpy(&word, to[j] + k, 8);
            const __m256i v = reverse(_mm256_set1_epi64x(static_cast<long long>(word)));
            word = static_cast<std::uint64_t>(_mm256_extract_epi64(v, 0));
            std::memcpy(to[j] + k, &word, 8);
        }
    }
    return i;
}
#endif

// The gray of the N pixels of kBytes bytes from pixel i of n, their components and-ed into
// `all`.
template <std::size_t kBytes>
HWY_INLINE V8 gray_at(D8 d, const Pixels& p, std::size_t i, std::size_t n, V8& all) {
#if HWY_TARGET == HWY_AVX2
    if (kBytes != 1 && (kBytes == 4 || i + 34 <= n)) return gray_as_they_lie<kBytes>(p.rows[0] + kBytes * i, all);
#endif
    (void)n;
    V8 c[3];
    load_pixels<kBytes>(d, p, i, c[0], c[1], c[2]);
    all = hn::And(all, hn::And(c[0], hn::And(c[1], c[2])));
    return gray_of(d, c[0], c[1], c[2]);
}

// The plane bytes of N values (N / 8 bytes at `out`): a bit where a value is at most the ink
// limit of its position.
HWY_INLINE void store_plane_bits(D8 d, V8 values, V8 reversed_limits, V8 reverse, std::uint8_t* out) {
    const V8 v = hn::TableLookupBytes(values, reverse);
    hn::StoreMaskBits(d, hn::Eq(hn::Min(v, reversed_limits), v), out);
}

template <std::size_t kBytes, bool kColor>
bool planes_of(const std::uint8_t* limits, std::size_t n, const Pixels& pixels, std::uint8_t* const* planes) {
    const D8 d;
    const std::size_t lanes = hn::Lanes(d);
    const V8 reverse = hn::LoadDup128(d, reverse_eight);
    alignas(16) std::uint8_t reversed[16];
    for (std::size_t k = 0; k < 16; ++k) reversed[k] = limits[reverse_eight[k]];
    const V8 reversed_limits = hn::LoadDup128(d, reversed);
    V8 all = hn::Set(d, 255);
    // `count`: the pixels from i that can be read (a padded stretch holds more than it counts).
    const auto store = [&](const Pixels& from, std::size_t i, std::size_t count, std::uint8_t* const* to,
                           std::size_t at) HWY_ATTR __attribute__((always_inline)) {
        if constexpr (kColor) {
            V8 c[3];
            load_pixels<kBytes>(d, from, i, c[0], c[1], c[2]);
            all = hn::And(all, hn::And(c[0], hn::And(c[1], c[2])));
            // Written out: as a loop the vectors went through the stack.
            store_plane_bits(d, c[0], reversed_limits, reverse, to[0] + at);
            store_plane_bits(d, c[1], reversed_limits, reverse, to[1] + at);
            store_plane_bits(d, c[2], reversed_limits, reverse, to[2] + at);
        } else {
            store_plane_bits(d, gray_at<kBytes>(d, from, i, count, all), reversed_limits, reverse, to[0] + at);
        }
    };
    std::size_t i = 0;
#if HWY_TARGET == HWY_AVX2
    if constexpr (kColor && kBytes == 3)
        if (pext_is_fast()) i = interleaved_color_planes(limits, n, pixels.rows[0], planes, all);
#endif
    for (; i + lanes <= n; i += lanes) store(pixels, i, n, planes, i / 8);
    if (i < n) {
        // The last, shorter stretch through buffers of a whole vector.
        alignas(64) std::uint8_t room[4 * HWY_MAX_BYTES], bits[3][HWY_MAX_BYTES / 8 + 8];
        std::uint8_t* const to[3] = {bits[0], bits[1], bits[2]};
        store(padded_pixels(pixels, i, n - i, room, lanes), 0, 4 * lanes / kBytes, to, 0);
        for (int j = 0; j < (kColor ? 3 : 1); ++j) std::memcpy(planes[j] + i / 8, bits[j], (n - i + 7) / 8);
    }
    return hn::AllTrue(d, hn::Eq(all, hn::Set(d, 255)));
}

bool PixelsToPlanes(const std::uint8_t* limits, std::size_t n, bool color, const Pixels& pixels,
                    std::uint8_t* const* planes) {
    return by_form(pixels, [&]<std::size_t kBytes>() {
        return color ? planes_of<kBytes, true>(limits, n, pixels, planes)
                     : planes_of<kBytes, false>(limits, n, pixels, planes);
    });
}

template <std::size_t kBytes>
void gray_of_pixels(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    const D8 d;
    const std::size_t lanes = hn::Lanes(d);
    std::size_t i = 0;
    V8 all = hn::Zero(d);  // not asked for
    for (; i + lanes <= n; i += lanes) hn::StoreU(gray_at<kBytes>(d, pixels, i, n, all), d, out + i);
    if (i < n) {
        alignas(64) std::uint8_t room[4 * HWY_MAX_BYTES], gray[HWY_MAX_BYTES];
        const Pixels padded = padded_pixels(pixels, i, n - i, room, lanes);
        hn::StoreU(gray_at<kBytes>(d, padded, 0, 4 * lanes / kBytes, all), d, gray);
        std::memcpy(out + i, gray, n - i);
    }
}

void PixelsToGray(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    by_form(pixels, [&]<std::size_t kBytes>() { gray_of_pixels<kBytes>(n, pixels, out); });
}

template <std::size_t kBytes>
void rgb_of_pixels(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    const D8 d;
    const std::size_t lanes = hn::Lanes(d);
    std::size_t i = 0;
    V8 c[3];
    for (; i + lanes <= n; i += lanes) {
        load_pixels<kBytes>(d, pixels, i, c[0], c[1], c[2]);
        hn::StoreInterleaved3(c[0], c[1], c[2], d, out + 3 * i);
    }
    for (; i < n; ++i)
        for (std::size_t j = 0; j < 3; ++j) out[3 * i + j] = kBytes == 1 ? pixels.rows[j][i] : pixels.rows[0][kBytes * i + j];
}

void PixelsToRgb(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    by_form(pixels, [&]<std::size_t kBytes>() { rgb_of_pixels<kBytes>(n, pixels, out); });
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace dither
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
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


HWY_EXPORT(PixelsToPlanes);
HWY_EXPORT(PixelsToGray);
HWY_EXPORT(PixelsToRgb);

namespace {

// The ink limits of one matrix row. A darker value never has less ink (the tone curve rises and
// a mask bit, once reached, stays set for every higher level), and value 0 (level 255) is ink
// everywhere, so each position's ink values run from 0 to a limit, found by halving.
std::array<std::uint8_t, 16> row_ink_limits(const std::array<std::uint16_t, 256>& masks) {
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

}  // namespace

Ink_Limits ink_limits(const Table& table) {
    Ink_Limits limits{};
    for (std::size_t r = 0; r < 16; ++r) limits[r] = row_ink_limits(table[r]);
    return limits;
}

bool pixels_to_planes(const Ink_Limits& limits, std::int32_t row, std::size_t n, bool color, const Pixels& pixels,
                      std::uint8_t* const planes[3]) {
    // One comparison a pixel and plane with the limit of its position in the row's phase.
    return HWY_DYNAMIC_DISPATCH(PixelsToPlanes)(limits[static_cast<std::size_t>(row & 15)].data(), n, color, pixels,
                                                planes);
}

void pixels_to_gray(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    HWY_DYNAMIC_DISPATCH(PixelsToGray)(n, pixels, out);
}

void pixels_to_rgb(std::size_t n, const Pixels& pixels, std::uint8_t* out) {
    HWY_DYNAMIC_DISPATCH(PixelsToRgb)(n, pixels, out);
}

void to_planes(const Table& table, std::int32_t row, std::size_t n, bool color, std::uint8_t* const components[3],
               std::uint8_t* const planes[3]) {
    pixels_to_planes(ink_limits(table), row, n, color, {{components[0], components[1], components[2]}, 1}, planes);
    // Whole words, and the two bytes after them cleared; a gray row's planes all agree.
    const std::size_t sent = (n + 7) / 8, words = 2 * ((n + 15) / 16);
    std::memset(planes[0] + sent, 0, words + 2 - sent);
    for (int j = 1; j < 3 && !color; ++j) std::memcpy(planes[j], planes[0], words + 2);
    for (int j = 1; j < 3 && color; ++j) std::memset(planes[j] + sent, 0, words + 2 - sent);
    // The components are left white for the next row.
    for (int j = 0; j < 3 && n > 0; ++j) std::memset(components[j], 255, n);
}

void to_gray(std::size_t n, const std::uint8_t* const components[3], std::uint8_t* out) {
    pixels_to_gray(n, {{components[0], components[1], components[2]}, 1}, out);
}

}  // namespace dither
#endif  // HWY_ONCE
