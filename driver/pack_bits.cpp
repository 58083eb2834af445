// TIFF PackBits with chunks of at most 124 bytes: literal stretches and repeats of identical
// bytes. Runs are found from which neighbours are equal, compared a vector at a time (code
// compiled for each instruction set Highway knows and picked at run time); the bytes are those
// of walking a table of runs one by one.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "driver/pack_bits.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "driver/pack_bits.h"

HWY_BEFORE_NAMESPACE();
namespace pack_bits_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr std::size_t chunk = 124;

// Bit j of the answer: in[base + j] == in[base + j + 1] (0 from the last byte on).
HWY_INLINE std::uint64_t equal_bits(const std::uint8_t* in, std::size_t base, std::size_t n) {
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t lanes = hn::Lanes(d);
    std::uint64_t bits = 0;
    if (lanes >= 8 && lanes <= 64 && base + 64 < n) {
        // Each vector's mask bits read back as they were stored (one wide load of two narrow
        // stores would stall).
        alignas(8) std::uint8_t bytes[HWY_MAX_BYTES / 8];
        for (std::size_t k = 0; k < 64; k += lanes) {
            hn::StoreMaskBits(d, hn::Eq(hn::LoadU(d, in + base + k), hn::LoadU(d, in + base + k + 1)), bytes);
            std::uint64_t part = 0;
            std::memcpy(&part, bytes, lanes / 8);
            bits |= part << k;
        }
        return bits;
    }
    for (std::size_t k = 0; k < 64 && base + k + 1 < n; ++k)
        if (in[base + k] == in[base + k + 1]) bits |= std::uint64_t{1} << k;
    return bits;
}

// j (at most 124) bytes to `to`; while 16 more bytes can be read, 16 at a time, running past
// the j bytes into room that the output's bound leaves (see pack_bits_output_bytes).
HWY_INLINE void copy_literal(std::uint8_t* to, const std::uint8_t* from, std::size_t j, const std::uint8_t* end) {
    if (j == chunk && from + 128 <= end) return std::memcpy(to, from, 128), void();  // a full chunk in one go
    std::size_t k = 0;
    for (; k < j && from + k + 16 <= end; k += 16) std::memcpy(to + k, from + k, 16);
    if (k < j) std::memcpy(to + k, from + k, j - k);
}

// Writes one repeat or literal stretch of at most 16 bytes from `from`, 16 of which can be
// read; answers the end of what it wrote. The header and 16 bytes are copied whatever the
// length (the first is a repeat's byte), so that repeats and stretches take the same steps.
// Without a branch on the kind, which follows no pattern: a repeat's header 1 - length is the
// literal's length - 1 negated, and it takes 2 bytes where a literal takes length + 1.
HWY_INLINE std::uint8_t* put_short_run(std::uint8_t* to, const std::uint8_t* from, std::size_t length, bool repeat) {
    const std::size_t minus = 0 - static_cast<std::size_t>(repeat), less = length - 1;
    to[0] = static_cast<std::uint8_t>((less ^ minus) - minus);
    std::memcpy(to + 1, from, 16);
    return to + (length + 1 - (less & minus));
}

// Writes the chunks of a repeat or literal stretch of `length` bytes from `start`; answers the
// end of what it wrote.
HWY_INLINE std::uint8_t* put_long_run(std::uint8_t* to, const std::uint8_t* in, std::size_t n, std::size_t start,
                                      std::size_t length, bool repeat) {
    for (std::size_t left = length; left > 0;) {
        const std::size_t j = left < chunk ? left : chunk;
        if (repeat) {
            // Chunks of 124 headed 133 (-123), the last of j headed 1 - j.
            to[0] = static_cast<std::uint8_t>(1 - static_cast<int>(j));
            to[1] = in[start];
            to += 2;
        } else {
            // Chunks of 124 headed 123, the last of j headed j - 1.
            *to++ = static_cast<std::uint8_t>(j - 1);
            copy_literal(to, in + start, j, in + n);
            to += j, start += j;
        }
        left -= j;
    }
    return to;
}

// Writes the chunks of one repeat or literal stretch of `length` bytes from `start`; answers
// the end of what it wrote.
HWY_INLINE std::uint8_t* put_run(std::uint8_t* to, const std::uint8_t* in, std::size_t n, std::size_t start,
                                 std::size_t length, bool repeat) {
    if (length <= 16 && start + 16 <= n) return put_short_run(to, in + start, length, repeat);
    return put_long_run(to, in, n, start, length, repeat);
}

// From `base` (a multiple of 64 below n), the first position whose neighbour pair ends a run
// of the kind given: an unequal pair for a repeat (at most n - 1), an equal pair for a literal
// stretch (n when there is none).
HWY_INLINE std::size_t run_change(const std::uint8_t* in, std::size_t base, std::size_t n, bool repeat) {
    const std::uint64_t flip = repeat ? ~std::uint64_t{0} : 0;
    for (;; base += 64) {
        const std::uint64_t change = equal_bits(in, base, n) ^ flip;
        if (change != 0) return base + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(change));
        if (base + 64 >= n) return n;
    }
}

// Runs start where the equal-neighbour bits E rise (a repeat) or where the literal bits rise (a
// stretch); each run is written once the next one's start is known.
std::size_t Pack(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t limit) {
    if (n == 0) return 0;
    std::uint8_t* to = out;
    std::size_t start = 0;
    bool repeat = n > 1 && in[0] == in[1];
    std::uint64_t previous_equal = 0, previous_literal = 0;
    bool quiet = false;  // the last 64 bytes all in the run from `start`, which goes on
    for (std::size_t base = 0; base < n; base += 64) {
        if (quiet) {
            // A long run: its end found with fewer steps, and the bits before the 64 bytes it
            // ends in taken from the bytes.
            const std::size_t change = run_change(in, base, n, repeat);
            const std::size_t next = repeat ? change + 1 : change;
            if (next >= n) break;
            base = next / 64 * 64;
            const bool equal_last = in[base - 1] == in[base], equal_before_last = in[base - 2] == in[base - 1];
            previous_equal = std::uint64_t{equal_last} << 63;
            previous_literal = std::uint64_t{!equal_last && !equal_before_last} << 63;
        }
        if (static_cast<std::size_t>(to - out) >= limit) return limit;  // it cannot come out shorter
        const std::uint64_t equal = equal_bits(in, base, n);
        const std::uint64_t valid = n - base >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (n - base)) - 1;
        const std::uint64_t equal_before = equal << 1 | previous_equal >> 63;
        const std::uint64_t literal = ~(equal | equal_before) & valid;
        const std::uint64_t literal_before = literal << 1 | previous_literal >> 63;
        std::uint64_t starts = (equal & ~equal_before) | (literal & ~literal_before);
        if (base == 0) starts &= ~std::uint64_t{1};  // the first run, already begun
        previous_equal = equal, previous_literal = literal;
        quiet = starts == 0 && (!repeat || equal >> 63 != 0);  // and the run goes on past these bytes
        const bool far = base + 80 <= n;  // 16 bytes can be read from every start of these 64
        for (; starts != 0; starts &= starts - 1) {
            const std::size_t next = base + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(starts));
            const std::size_t length = next - start;
            to = length <= 16 && far ? put_short_run(to, in + start, length, repeat)
                                     : put_run(to, in, n, start, length, repeat);
            start = next;
            repeat = (equal >> (next - base) & 1) != 0;
        }
    }
    return static_cast<std::size_t>(put_run(to, in, n, start, n - start, repeat) - out);
}

}  // namespace HWY_NAMESPACE
}  // namespace pack_bits_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pack_bits_simd {
HWY_EXPORT(Pack);
}  // namespace pack_bits_simd

std::int32_t next_run(const std::uint32_t* runs, std::size_t index, std::size_t run_count) {
    if (index >= run_count || runs[index] == 0) return 0;
    if (runs[index] > 1) return -static_cast<std::int32_t>(runs[index]);
    std::size_t end = index;
    while (end < run_count && runs[end] == 1) ++end;
    return static_cast<std::int32_t>(end - index);
}

std::size_t pack_bits(const std::uint8_t* data, std::size_t n, std::uint8_t* out, std::size_t limit) {
    return HWY_DYNAMIC_DISPATCH(pack_bits_simd::Pack)(data, n, out, limit);
}
#endif  // HWY_ONCE
