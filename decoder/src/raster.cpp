#include "decoder/decoder.h"

#include <algorithm>

namespace trv8::decoder {

DecodedRow decode_row(int method, std::span<const std::uint8_t> data)
{
    DecodedRow row;
    if (method == 0) {
        row.supported = true;
        row.bytes.assign(data.begin(), data.end());
        return row;
    }
    if (method != 2) return row;

    // TIFF PackBits: header h >= 0 copies h + 1 literal bytes, h in -127..-1 repeats the next
    // byte 1 - h times, -128 is a no-op.
    row.supported = true;
    std::size_t i = 0;
    while (i < data.size()) {
        const auto header = static_cast<std::int8_t>(data[i++]);
        if (header >= 0) {
            const std::size_t want = static_cast<std::size_t>(header) + 1;
            const std::size_t take = std::min(want, data.size() - i);
            row.bytes.insert(row.bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                             data.begin() + static_cast<std::ptrdiff_t>(i + take));
            i += take;
            if (take < want) row.complete = false;
        } else if (header != -128) {
            if (i >= data.size()) {
                row.complete = false;
                break;
            }
            row.bytes.insert(row.bytes.end(), static_cast<std::size_t>(1 - header), data[i++]);
        }
    }
    return row;
}

std::vector<std::uint8_t> decompress_row(int method, std::span<const std::uint8_t> data)
{
    return decode_row(method, data).bytes;
}

}  // namespace trv8::decoder
