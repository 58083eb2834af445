/*
 * Expands the data of one raster row by its compression method. decode_row() picks the method and
 * tells whether it is supported here, and decompress_row() hands on the bytes alone. Each row is
 * decoded from its own data, with no row kept from before.
 */
#include <algorithm>

#include "decoder/decoder.h"
#include "decoder/row_decompressor.h"

namespace trv8::decoder {

// Methods other than 0 and 2 return without bytes and without `supported` being set; method 3, for
// one, needs a seed row that is not passed in.
DecodedRow decode_row(int method, std::span<const std::uint8_t> data)
{
    DecodedRow row;
    if (method == 0) {
        row.supported = true;
        row.bytes.assign(data.begin(), data.end());
    } else if (method == 2) {
        row.supported = true;
        row.bytes = decode_packbits(data, row.complete);
    }
    return row;
}

// Compression method 2, TIFF PackBits: header h >= 0 copies h + 1 literal bytes, h in
// -127..-1 repeats the next byte 1 - h times, -128 is a no-op.
std::vector<std::uint8_t> decode_packbits(std::span<const std::uint8_t> data, bool& complete)
{
    struct {
        std::vector<std::uint8_t> bytes;
        bool complete = true;
    } row;
    std::size_t i = 0;
    while (i < data.size()) {
        // Tested before each header, and one header adds at most 128 bytes, so a row can pass the
        // limit by that much and no more.
        if (row.bytes.size() > kMaxRowBytes) {
            row.complete = false;
            break;
        }
        const auto header = static_cast<std::int8_t>(data[i++]);
        if (header >= 0) {
            // Header 2 copies 3 bytes. If fewer are left, those are kept and the row is marked
            // incomplete.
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
            // Header 0xFE is -2, so the byte AA after it is written 1 + 2 = 3 times.
            row.bytes.insert(row.bytes.end(), static_cast<std::size_t>(1 - header), data[i++]);
        }
    }
    // Only ever lowered, so the caller sets it to true beforehand.
    if (!row.complete) complete = false;
    return row.bytes;
}

std::vector<std::uint8_t> decompress_row(int method, std::span<const std::uint8_t> data)
{
    return decode_row(method, data).bytes;
}

}  // namespace trv8::decoder
