/*
 * Decodes one block of raster data for one plane into rows. Methods 0 to 2 replace the plane's row
 * in seeds_, while method 3 edits the row left there by earlier calls, so blocks of a plane must
 * arrive in order. Method 5 goes to adaptive whole.
 */
#include "decoder/row_decompressor.h"

namespace trv8::decoder {

std::vector<std::uint8_t>& RowDecompressor::seed(std::size_t plane)
{
    // Growing may move the stored rows, so a reference from an earlier call must not be kept
    // across this one.
    if (seeds_.size() <= plane) seeds_.resize(plane + 1);
    return seeds_[plane];
}

DecodedRows RowDecompressor::decode(int method, std::span<const std::uint8_t> data, std::size_t plane)
{
    if (method == 5) return adaptive(data, plane);
    DecodedRows out;
    std::vector<std::uint8_t>& row = seed(plane);
    switch (method) {
    case 0: row.assign(data.begin(), data.end()); break;
    case 1: row = decode_run_length(data, out.complete); break;
    case 2: row = decode_packbits(data, out.complete); break;
    case 3: apply_delta_row(data, row, out.complete); break;
    default:
        // An unknown method leaves the seed row's bytes as they were and still yields one empty
        // row.
        out.supported = false;
        out.rows.push_back({});
        return out;
    }
    out.rows.push_back({row, 1});
    return out;
}

}  // namespace trv8::decoder
