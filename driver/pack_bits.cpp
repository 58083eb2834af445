// TIFF PackBits with chunks of at most 124 bytes: literal stretches and repeats of identical
// bytes. Runs are found a vector at a time (the first neighbours that are equal, the first
// byte that differs from a repeat), with code compiled for each instruction set Highway knows
// and picked at run time; the bytes are those of walking a table of runs one by one.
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

// Which neighbours are equal (bit j: in[j] == in[j + 1]), 64 positions at a time from an
// aligned base, each window compared a vector at a time once as the walk passes it.
class Neighbours {
public:
    Neighbours(const std::uint8_t* in, std::size_t n) : m_in(in), m_n(n) {}

    // The first position j from i on whose bit is `equal`; n - 1 (the last byte, which has no
    // neighbour after it) when there is none before.
    HWY_INLINE std::size_t next(std::size_t i, bool equal) {
        while (i + 1 < m_n) {
            if (i - m_base >= 64) load(i & ~std::size_t{63});
            const std::uint64_t bits = (equal ? m_bits : ~m_bits) >> (i - m_base);
            if (bits != 0) {
                const std::size_t j = i + static_cast<std::size_t>(hwy::Num0BitsBelowLS1Bit_Nonzero64(bits));
                return j < m_n - 1 ? j : m_n - 1;
            }
            i = m_base + 64;
        }
        return m_n - 1;
    }

private:
    void load(std::size_t base) {
        m_base = base;
        const hn::ScalableTag<std::uint8_t> d;
        const std::size_t lanes = hn::Lanes(d);
        if (lanes >= 8 && base + 64 < m_n) {
            alignas(8) std::uint8_t bytes[8 + HWY_MAX_BYTES / 8] = {};
            for (std::size_t k = 0; k < 64; k += lanes)
                hn::StoreMaskBits(d, hn::Eq(hn::LoadU(d, m_in + base + k), hn::LoadU(d, m_in + base + k + 1)),
                                  bytes + k / 8);
            std::memcpy(&m_bits, bytes, 8);
            return;
        }
        m_bits = 0;
        for (std::size_t k = 0; k < 64 && base + k + 1 < m_n; ++k)
            if (m_in[base + k] == m_in[base + k + 1]) m_bits |= std::uint64_t{1} << k;
    }

    const std::uint8_t* m_in;
    std::size_t m_n;
    std::size_t m_base = ~std::size_t{0} - 64;  // no window yet
    std::uint64_t m_bits = 0;
};

// Calls literal(start, k) for each literal stretch (bytes none of which equals a neighbour)
// and repeat(start, m) for each run of m > 1 identical bytes, in order, while they answer true.
template <class Literal, class Repeat>
HWY_INLINE void walk(const std::uint8_t* in, std::size_t n, Literal literal, Repeat repeat) {
    Neighbours equal(in, n);
    for (std::size_t i = 0; i < n;) {
        const std::size_t found = equal.next(i, true);
        const std::size_t p = found < n - 1 ? found : n;  // where a repeat starts
        if (p > i && !literal(i, p - i)) return;
        if (p == n) return;
        const std::size_t q = equal.next(p, false) + 1;  // the repeat's end
        if (!repeat(p, q - p)) return;
        i = q;
    }
}

std::size_t chunks(std::size_t bytes) { return (bytes + chunk - 1) / chunk; }

std::size_t PackedSize(const std::uint8_t* in, std::size_t n, std::size_t limit) {
    std::size_t size = 0, done = 0;
    // The rest takes at least two bytes for every chunk: once the size cannot stay below the
    // limit, the walk stops.
    const auto below = [&] { return size + 2 * chunks(n - done) < limit; };
    walk(
        in, n,
        [&](std::size_t, std::size_t k) {
            size += k + chunks(k);
            done += k;
            return below();
        },
        [&](std::size_t, std::size_t m) {
            size += 2 * chunks(m);
            done += m;
            return below();
        });
    return size + 2 * chunks(n - done) < limit ? size : limit;
}

std::size_t Pack(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
    std::size_t written = 0;
    walk(
        in, n,
        [&](std::size_t at, std::size_t left) {
            // Chunks of 124 headed 123, the last of j headed j - 1.
            while (left > 0) {
                const std::size_t j = left < chunk ? left : chunk;
                out[written++] = static_cast<std::uint8_t>(j - 1);
                std::memcpy(out + written, in + at, j);
                written += j;
                at += j;
                left -= j;
            }
            return true;
        },
        [&](std::size_t at, std::size_t left) {
            // Chunks of 124 headed 133 (-123), the last of j headed 1 - j.
            while (left > 0) {
                const std::size_t j = left < chunk ? left : chunk;
                out[written++] = static_cast<std::uint8_t>(1 - static_cast<int>(j));
                out[written++] = in[at];
                left -= j;
            }
            return true;
        });
    return written;
}

}  // namespace HWY_NAMESPACE
}  // namespace pack_bits_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pack_bits_simd {
HWY_EXPORT(PackedSize);
HWY_EXPORT(Pack);
}  // namespace pack_bits_simd

std::int32_t next_run(const std::uint32_t* runs, std::size_t index, std::size_t run_count) {
    if (index >= run_count || runs[index] == 0) return 0;
    if (runs[index] > 1) return -static_cast<std::int32_t>(runs[index]);
    std::size_t end = index;
    while (end < run_count && runs[end] == 1) ++end;
    return static_cast<std::int32_t>(end - index);
}

std::size_t pack_bits_size(const std::uint8_t* data, std::size_t n, std::size_t limit) {
    return HWY_DYNAMIC_DISPATCH(pack_bits_simd::PackedSize)(data, n, limit);
}

std::size_t pack_bits(const std::uint8_t* data, std::size_t n, std::uint8_t* out) {
    return HWY_DYNAMIC_DISPATCH(pack_bits_simd::Pack)(data, n, out);
}
#endif  // HWY_ONCE
