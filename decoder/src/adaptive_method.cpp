// Compression method 5, adaptive: one transfer carries a block of rows, each a command byte, a
// two-byte count (high byte first) and what the command needs: 0 to 3 a row in that method
// (count bytes), 4 count empty rows, 5 count copies of the seed row.
#include "decoder/row_decompressor.h"

namespace trv8::decoder {

namespace {

enum Command : std::uint8_t { kUnencoded = 0, kRunLength = 1, kPackBits = 2, kDeltaRow = 3, kEmpty = 4, kDuplicate = 5 };

}  // namespace

DecodedRows RowDecompressor::adaptive(std::span<const std::uint8_t> data, std::size_t plane)
{
    DecodedRows out;
    std::vector<std::uint8_t>& row = seed(plane);
    std::size_t i = 0;
    std::size_t decoded = 0;
    while (i < data.size()) {
        if (decoded > kMaxBlockBytes) {
            out.complete = false;
            break;
        }
        if (i + 3 > data.size()) {
            out.complete = false;
            break;
        }
        const std::uint8_t command = data[i];
        const std::size_t count = (std::size_t{data[i + 1]} << 8) | data[i + 2];
        i += 3;
        if (command == kEmpty || command == kDuplicate) {
            if (command == kEmpty) row.assign(row.size(), 0);
            if (count > 0) out.rows.push_back({row, static_cast<long>(count)});
            decoded += row.size() + sizeof(DecodedRows::Row);
            continue;
        }
        const std::size_t take = std::min(count, data.size() - i);
        const std::span<const std::uint8_t> bytes = data.subspan(i, take);
        i += take;
        if (take < count) out.complete = false;
        switch (command) {
        case kUnencoded: row.assign(bytes.begin(), bytes.end()); break;
        case kRunLength: row = decode_run_length(bytes, out.complete); break;
        case kPackBits: row = decode_packbits(bytes, out.complete); break;
        case kDeltaRow: apply_delta_row(bytes, row, out.complete); break;
        default:
            out.supported = false;  // a command that no printer knows ends the block
            return out;
        }
        out.rows.push_back({row, 1});
        decoded += row.size() + sizeof(DecodedRows::Row);
    }
    return out;
}

}  // namespace trv8::decoder
