// Compression method 1, run length: pairs of a repeat count (0 means once) and a byte.
#include "decoder/row_decompressor.h"

namespace trv8::decoder {

std::vector<std::uint8_t> decode_run_length(std::span<const std::uint8_t> data, bool& complete)
{
    std::vector<std::uint8_t> row;
    std::size_t i = 0;
    for (; i + 1 < data.size(); i += 2) {
        if (row.size() + data[i] + 1 > kMaxRowBytes) {
            complete = false;
            return row;
        }
        row.insert(row.end(), static_cast<std::size_t>(data[i]) + 1, data[i + 1]);
    }
    if (i < data.size()) complete = false;  // a count without its byte
    return row;
}

}  // namespace trv8::decoder
