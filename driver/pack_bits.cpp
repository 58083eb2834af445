// TIFF PackBits with chunks of at most 124 bytes: literal stretches and repeats of identical
// bytes. Runs are found from which neighbours are equal, compared a vector at a time (code
// compiled for each instruction set Highway knows and picked at run time); the bytes are those
// of walking a table of runs one by one. Rows of long runs are written a run at a time; rows of
// short ones (dithered planes) a block of 64 bytes at a time where it holds many runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "driver/pack_bits.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <array>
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
#if HWY_TARGET == HWY_AVX2
    if (base + 64 < n) {
        // The comparisons' bits straight into a register.
        const auto* at = in + base;
        const auto equal = [&](std::size_t k) HWY_ATTR __attribute__((always_inline)) {
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(
                _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k)),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k + 1)))));
        };
        return equal(0) | std::uint64_t{equal(32)} << 32;
    }
#endif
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
    if (from + 128 <= end) return std::memcpy(to, from, 128), void();  // any chunk in one go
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

// The header of a repeat or literal stretch of `length` (at most 124) bytes.
HWY_INLINE std::uint8_t run_header(std::size_t length, bool repeat) {
    return static_cast<std::uint8_t>(repeat ? 1 - length : length - 1);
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

#if HWY_TARGET != HWY_SCALAR
// A block of 64 positions as pairs of output slots: a header slot (kept where a run starts) and
// the byte's slot (kept unless the byte repeats the one before). For each 8-bit mask of four
// pairs, the slots kept in order: bytes 0-7 index the low half of 16 slot bytes, 8-15 the high.
struct Slot_Table {
    std::uint8_t index[256][16];
    std::uint8_t count[256];
};

constexpr Slot_Table slot_table() {
    Slot_Table t{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned k = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (m >> bit & 1) {
                t.index[m][k] = static_cast<std::uint8_t>(bit);
                t.index[m][8 + k] = static_cast<std::uint8_t>(8 + bit);
                ++k;
            }
        t.count[m] = static_cast<std::uint8_t>(k);
    }
    return t;
}

alignas(64) constexpr Slot_Table slots = slot_table();

// 0, 1, ... 79: positions in a block, loaded 16 at a time.
constexpr std::array<std::uint8_t, 80> position_table() {
    std::array<std::uint8_t, 80> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<std::uint8_t>(k);
    return t;
}
alignas(16) constexpr std::array<std::uint8_t, 80> position_values = position_table();
constexpr const std::uint8_t* positions = position_values.data();

// Blocks with at least this many run starts are written by put_block_runs.
constexpr int dense_starts = 8;

// Writes the 64 bytes at p (2 before and 66 after readable) as their runs: the run going on
// into them without its header (written by the caller), each run starting in them with its
// header, the last one's header left to be set once its length is known. Answers the end.
HWY_INLINE std::uint8_t* put_block_runs(std::uint8_t* to, const std::uint8_t* p) {
    const hn::Full128<std::uint8_t> d;
    const hn::Full64<std::uint8_t> half;
    using V = hn::Vec<decltype(d)>;
    const V none = hn::Set(d, 255);
    V next[4], equal[4], bytes[4];
    alignas(16) std::uint8_t masks[16];
#pragma GCC unroll 4
    for (std::size_t q = 0; q < 4; ++q) {
        const std::uint8_t* at = p + 16 * q;
        const V before2 = hn::LoadU(d, at - 2), before = hn::LoadU(d, at - 1), here = hn::LoadU(d, at);
        const V after = hn::LoadU(d, at + 1), after2 = hn::LoadU(d, at + 2);
        const V e_before2 = hn::VecFromMask(d, hn::Eq(before2, before));
        const V e_before = hn::VecFromMask(d, hn::Eq(before, here));
        const V e = hn::VecFromMask(d, hn::Eq(here, after));
        const V e_after = hn::VecFromMask(d, hn::Eq(after, after2));
        // A run starts at j where byte j does not repeat j - 1 and either starts a pair or
        // follows the end of one.
        const V starts = hn::AndNot(e_before, hn::Or(e, e_before2));
        const V starts_next = hn::AndNot(e, hn::Or(e_after, e_before));
        next[q] = hn::IfThenElse(hn::MaskFromVec(starts_next), hn::LoadU(d, positions + 16 * q + 1), none);
        equal[q] = e;
        bytes[q] = here;
        const V kept = hn::Not(e_before);
        hn::StoreMaskBits(d, hn::MaskFromVec(hn::InterleaveLower(d, starts, kept)), masks + 4 * q);
        hn::StoreMaskBits(d, hn::MaskFromVec(hn::InterleaveUpper(d, starts, kept)), masks + 4 * q + 2);
    }
    // next[j]: the first start after j (a minimum over ever wider spans).
    const auto widen = [&]<int k>() HWY_ATTR __attribute__((always_inline)) {
        next[0] = hn::Min(next[0], hn::CombineShiftRightBytes<k>(d, next[1], next[0]));
        next[1] = hn::Min(next[1], hn::CombineShiftRightBytes<k>(d, next[2], next[1]));
        next[2] = hn::Min(next[2], hn::CombineShiftRightBytes<k>(d, next[3], next[2]));
        next[3] = hn::Min(next[3], hn::CombineShiftRightBytes<k>(d, none, next[3]));
    };
    widen.template operator()<1>();
    widen.template operator()<2>();
    widen.template operator()<4>();
    widen.template operator()<8>();
    next[0] = hn::Min(next[0], next[1]), next[1] = hn::Min(next[1], next[2]), next[2] = hn::Min(next[2], next[3]);
    next[0] = hn::Min(next[0], next[2]), next[1] = hn::Min(next[1], next[3]);
#pragma GCC unroll 4
    for (std::size_t q = 0; q < 4; ++q) {
        // Headers: length - 1 for a literal stretch, 1 - length for a repeat.
        const V header = hn::Sub(hn::Xor(hn::Sub(next[q], hn::LoadU(d, positions + 16 * q + 1)), equal[q]), equal[q]);
        const V pairs[2] = {hn::InterleaveLower(d, header, bytes[q]), hn::InterleaveUpper(d, header, bytes[q])};
#pragma GCC unroll 4
        for (std::size_t g = 0; g < 4; ++g) {
            const std::uint8_t m = masks[4 * q + g];
            const auto index = hn::LoadU(half, slots.index[m] + 8 * (g & 1));
            hn::StoreU(hn::TableLookupBytes(pairs[g / 2], index), half, to);
            to += slots.count[m];
        }
    }
    return to;
}
#endif

// Runs start where the equal-neighbour bits E rise (a repeat) or where the literal bits rise (a
// stretch); each run is written once the next one's start is known, or with kBlocks, in blocks
// of many starts, by put_block_runs.
template <bool kBlocks>
std::size_t pack_runs(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t limit) {
    if (n == 0) return 0;
    std::uint8_t* to = out;
    std::size_t start = 0;
    bool repeat = n > 1 && in[0] == in[1];
    std::uint64_t previous_equal = 0, previous_literal = 0;
    bool quiet = false;  // the last 64 bytes all in the run from `start`, which goes on
    // Where the run from `start` was begun by put_block_runs, its header to be set; null while
    // runs are written one by one.
    std::uint8_t* header = nullptr;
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
#if HWY_TARGET != HWY_SCALAR
        if (kBlocks && far && hwy::PopCount(starts) >= dense_starts) {
            const std::size_t first = base + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(starts));
            const std::size_t last = base + 63 - static_cast<std::size_t>(hwy::Num0BitsAboveMS1Bit_Nonzero64(starts));
            const std::uint8_t* block = in + base;
            alignas(16) std::uint8_t room[82];
            if (base == 0) {
                // The row's first bytes read from a copy after two bytes unlike them and each
                // other, which neither begin nor end a run: a repeat at 0 starts in the block,
                // a literal stretch at 0 is begun here.
                room[1] = static_cast<std::uint8_t>(in[0] ^ 1), room[0] = static_cast<std::uint8_t>(room[1] ^ 1);
                std::memcpy(room + 2, in, 80);
                block = room + 2;
                if (!repeat) header = to++;
            } else if (!header && first - start <= chunk && base - start <= 64) {
                // The run going on into these bytes begun as put_block_runs writes runs.
                header = to;
                if (repeat) {
                    to[1] = in[start], to += 2;
                } else {
                    for (std::size_t k = 0; k < base - start; k += 16) std::memcpy(to + 1 + k, in + start + k, 16);
                    to += 1 + (base - start);
                }
            }
            if (base == 0 || (header && first - start <= chunk)) {
                if (header) *header = run_header(first - start, repeat);
                to = put_block_runs(to, block);
                // The last run's header: before the bytes kept from its start on.
                header = to - 1 - hwy::PopCount(~equal_before >> (last - base));
                start = last;
                repeat = (equal >> (last - base) & 1) != 0;
                continue;
            }
        }
        if (kBlocks && header) to = header, header = nullptr;  // the run from `start` written again below
#endif
        for (; starts != 0; starts &= starts - 1) {
            const std::size_t next = base + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(starts));
            const std::size_t length = next - start;
            to = length <= 16 && far ? put_short_run(to, in + start, length, repeat)
                                     : put_run(to, in, n, start, length, repeat);
            start = next;
            repeat = (equal >> (next - base) & 1) != 0;
        }
    }
    if (header) to = header;
    return static_cast<std::size_t>(put_run(to, in, n, start, n - start, repeat) - out);
}

// One run at a time, each run's end found from the equal-neighbour bits of the 64 bytes it
// ends in: a literal stretch ends where a pair of equal bytes begins, a repeat at its first
// byte unlike the next. Fewer steps a run than pack_runs, for rows of long runs.
std::size_t Pack(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t limit) {
    if (n == 0) return 0;
    std::uint8_t* to = out;
    std::size_t base = 0, start = 0;
    std::uint64_t equal = equal_bits(in, 0, n);  // of the 64 bytes from `base`, which holds `start`
    bool repeat = (equal & 1) != 0;
    for (;;) {
        if (static_cast<std::size_t>(to - out) >= limit) return limit;  // it cannot come out shorter
        const std::uint64_t flip = 0 - std::uint64_t{repeat};
        std::uint64_t change = (equal ^ flip) >> (start - base);
        std::size_t from = start;
        while (change == 0) {
            base += 64;
            if (base >= n) break;
            equal = equal_bits(in, base, n);
            change = equal ^ flip;
            from = base;
        }
        if (change == 0) break;  // a literal stretch to the end
        const std::size_t at = from + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(change));
        const std::size_t end = repeat ? at + 1 : at;  // a repeat's last byte is `at`
        if (end >= n) break;
        to = put_run(to, in, n, start, end - start, repeat);
        start = end;
        if (start - base >= 64) base += 64, equal = equal_bits(in, base, n);
        repeat = (equal >> (start - base) & 1) != 0;
    }
    return static_cast<std::size_t>(put_run(to, in, n, start, n - start, repeat) - out);
}

// Blocks of many runs written a block at a time (their starts counted in every block, which
// rows of long runs would pay for nothing).
std::size_t PackShortRuns(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t limit) {
#if HWY_TARGET != HWY_SCALAR
    return pack_runs<true>(in, n, out, limit);
#else
    return pack_runs<false>(in, n, out, limit);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace pack_bits_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pack_bits_simd {
HWY_EXPORT(Pack);
HWY_EXPORT(PackShortRuns);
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

std::size_t pack_bits_short_runs(const std::uint8_t* data, std::size_t n, std::uint8_t* out, std::size_t limit) {
    return HWY_DYNAMIC_DISPATCH(pack_bits_simd::PackShortRuns)(data, n, out, limit);
}
#endif  // HWY_ONCE
