#pragma once
// TIFF PackBits (RTL compression method 2) with chunks of at most 124 bytes, as the plotter's
// raster rows are compressed.

#include <cstddef>
#include <cstdint>

// The room pack_bits needs for n input bytes: the most it answers (a repeat of 2 and a single
// byte in turn take 4 bytes for 3), and some it may write past that while it copies.
constexpr std::size_t pack_bits_output_bytes(std::size_t n) { return n + n / 3 + 8; }

// Compresses n bytes into `out` (room for pack_bits_output_bytes(n)); answers the output length.
// Once the output has reached `limit` bytes it gives up and answers at least `limit`.
std::size_t pack_bits(const std::uint8_t* data, std::size_t n, std::uint8_t* out, std::size_t limit = SIZE_MAX);

// The same bytes, faster for rows of many short runs such as dithered planes; slower for rows
// of long ones.
std::size_t pack_bits_short_runs(const std::uint8_t* data, std::size_t n, std::uint8_t* out,
                                 std::size_t limit = SIZE_MAX);

// The same compression seen through a table of runs (run i: the number of identical bytes from
// where run i - 1 ended, closed by a 0). From a run index: 0 at the closing 0; -m for a repeat
// of m > 1 bytes; otherwise the number k of consecutive single-byte runs from the index (a
// literal stretch).
std::int32_t next_run(const std::uint32_t* runs, std::size_t index, std::size_t run_count);
