// TIFF PackBits with chunks of at most 124 bytes: literal stretches and repeats found through
// a table of runs of identical bytes.
#include "driver/pack_bits.h"

#include <cstring>

namespace {

constexpr std::size_t chunk = 124;

// Runs of identical bytes, closed by a 0; answers the number of runs.
std::size_t build_runs(const std::uint8_t* in, std::size_t n, std::uint32_t* runs) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && in[j] == in[i]) ++j;
        runs[count++] = static_cast<std::uint32_t>(j - i);
        i = j;
    }
    runs[count] = 0;
    return count;
}

}  // namespace

std::int32_t next_run(const std::uint32_t* runs, std::size_t index, std::size_t run_count) {
    if (index >= run_count || runs[index] == 0) return 0;
    if (runs[index] > 1) return -static_cast<std::int32_t>(runs[index]);
    std::size_t end = index;
    while (end < run_count && runs[end] == 1) ++end;
    return static_cast<std::int32_t>(end - index);
}

std::size_t pack_bits(const std::uint8_t* data, std::size_t n, const Pack_Bits_Buffers& buffers) {
    std::uint8_t* in = buffers.input;
    std::uint8_t* out = buffers.output;
    if (n == 0) return 0;  // an empty row may come without buffers; memcpy must not see null
    std::memcpy(in, data, n);
    const std::size_t run_count = build_runs(in, n, buffers.runs);
    std::size_t at = 0, written = 0, index = 0;
    for (std::int32_t run; (run = next_run(buffers.runs, index, run_count)) != 0;) {
        if (run < 0) {
            // A repeat: chunks of 124 headed 133 (-123), the last of j headed 1 - j.
            std::size_t left = static_cast<std::size_t>(-run);
            at += left;
            while (left > 0) {
                const std::size_t j = left < chunk ? left : chunk;
                out[written++] = static_cast<std::uint8_t>(1 - static_cast<int>(j));
                out[written++] = in[at - 1];
                left -= j;
            }
            ++index;
        } else {
            // A literal stretch: chunks of 124 headed 123, the last of j headed j - 1.
            std::size_t left = static_cast<std::size_t>(run);
            while (left > 0) {
                const std::size_t j = left < chunk ? left : chunk;
                out[written++] = static_cast<std::uint8_t>(j - 1);
                std::memcpy(out + written, in + at, j);
                written += j;
                at += j;
                left -= j;
            }
            index += static_cast<std::size_t>(run);
        }
    }
    return written;
}
