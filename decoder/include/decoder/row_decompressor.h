// RTL raster row decompression with the state the methods share: the seed row of every plane,
// which delta-row (3) and adaptive (5) rows build on and a Y offset or a new raster clears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trv8::decoder {

// Rows one transfer makes: one for every method but adaptive (5), whose block may hold several.
struct DecodedRows {
    struct Row {
        std::vector<std::uint8_t> bytes;
        long repeat = 1;  // adaptive empty and duplicate rows come as one row repeated
    };
    std::vector<Row> rows;
    bool supported = true;  // methods 0 to 3 and 5
    bool complete = true;   // false when the data ends inside what it promises
};

// A decoded row longer than this is no row a printer holds: decoding stops there, incomplete.
inline constexpr std::size_t kMaxRowBytes = std::size_t{1} << 20;
// The most one adaptive block decodes to, its repeated rows counted once, with what each row costs.
inline constexpr std::size_t kMaxBlockBytes = std::size_t{64} << 20;

// The methods one at a time, for a single row (no seed needed but delta row's).
std::vector<std::uint8_t> decode_run_length(std::span<const std::uint8_t> data, bool& complete);   // 1
std::vector<std::uint8_t> decode_packbits(std::span<const std::uint8_t> data, bool& complete);     // 2
void apply_delta_row(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& seed, bool& complete);  // 3

class RowDecompressor {
public:
    // `plane` counts the planes of the row so far (0 for a row transfer's single plane).
    DecodedRows decode(int method, std::span<const std::uint8_t> data, std::size_t plane);
    // ESC*b#Y and the start of a raster: every seed row is zero, of no length.
    void clear_seeds() { seeds_.clear(); }

private:
    std::vector<std::uint8_t>& seed(std::size_t plane);
    DecodedRows adaptive(std::span<const std::uint8_t> data, std::size_t plane);

    std::vector<std::vector<std::uint8_t>> seeds_;
};

}  // namespace trv8::decoder
