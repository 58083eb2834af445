#pragma once
// TIFF PackBits (RTL compression method 2) with chunks of at most 124 bytes, as the plotter's
// raster rows are compressed.

#include <cstddef>
#include <cstdint>

// Where pack_bits works: a copy of the input, the run table (closed by a 0) and the output.
// For n input bytes the input needs n bytes, the runs n + 1 entries and the output
// pack_bits_output_bytes(n).
struct Pack_Bits_Buffers {
    std::uint8_t* input;
    std::uint32_t* runs;
    std::uint8_t* output;
};

// The most bytes pack_bits writes for n input bytes (a repeat of 2 and a single byte in turn
// take 4 bytes for 3).
constexpr std::size_t pack_bits_output_bytes(std::size_t n) { return n + n / 3 + 8; }

// Compresses n bytes into the output; answers the output length.
std::size_t pack_bits(const std::uint8_t* data, std::size_t n, const Pack_Bits_Buffers& buffers);

// From a run index: 0 at the closing 0; -m for a repeat of m > 1 bytes; otherwise the number k
// of consecutive single-byte runs from the index (a literal stretch).
std::int32_t next_run(const std::uint32_t* runs, std::size_t index, std::size_t run_count);
