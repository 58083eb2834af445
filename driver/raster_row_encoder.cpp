#include "driver/raster_row_encoder.h"

#include <cstring>

namespace {

// The row's pixels into the component rows, and whether every one is white (255, 255, 255).
struct Unpacked {
    std::size_t pixels;
    bool blank;
};
Unpacked unpack_row(std::int32_t count, const std::uint8_t* data, int type, const int (&fg)[3],
                    const std::array<Raster_Color, 256>& colors, std::uint8_t* const* c) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::uint8_t* __restrict c0 = c[0];
    std::uint8_t* __restrict c1 = c[1];
    std::uint8_t* __restrict c2 = c[2];
    unsigned all = 255;
    switch (type) {
        case 1: {
            const auto r = static_cast<std::uint8_t>(fg[0]), g = static_cast<std::uint8_t>(fg[1]),
                       b = static_cast<std::uint8_t>(fg[2]);
            for (std::size_t k = 0; k < 8 * n; ++k) {
                const bool set = (data[k >> 3] & (0x80u >> (k & 7))) != 0;
                c0[k] = set ? r : 255, c1[k] = set ? g : 255, c2[k] = set ? b : 255;
                all &= unsigned(c0[k] & c1[k] & c2[k]);
            }
            return {8 * n, all == 255};
        }
        case 8:
            for (std::size_t k = 0; k < n; ++k) {
                const Raster_Color& e = colors[data[k]];
                const bool white = data[k] == 0;  // index 0 is white whatever the table holds
                c0[k] = static_cast<std::uint8_t>(white ? 255 : e.red);
                c1[k] = static_cast<std::uint8_t>(white ? 255 : e.green);
                c2[k] = static_cast<std::uint8_t>(white ? 255 : e.blue);
                all &= unsigned(c0[k] & c1[k] & c2[k]);
            }
            return {n, all == 255};
        default:
            for (std::size_t k = 0; k < n; ++k) {
                c0[k] = data[3 * k], c1[k] = data[3 * k + 1], c2[k] = data[3 * k + 2];
                all &= unsigned(c0[k] & c1[k] & c2[k]);
            }
            return {n, all == 255};
    }
}

// Pixels a row of this count and type holds.
std::size_t pixels_of(std::int32_t count, int type) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    return type == 1 ? 8 * n : n;
}

// Adds a transfer of `length` bytes, compressed when that is shorter.
void add_transfer(const std::uint8_t* bytes, std::size_t length, bool last, Raster_Rows& scratch, Encoded_Row& out) {
    const std::size_t packed = pack_bits(bytes, length, scratch.pack_bits());
    const bool compressed = packed < length;
    const std::uint8_t* data = compressed ? scratch.pack_bits().output : bytes;
    const std::size_t size = compressed ? packed : length;
    out.transfers[out.transfer_count++] = {compressed, last, true, static_cast<std::uint32_t>(size)};
    out.bytes.insert(out.bytes.end(), data, data + size);
}

}  // namespace

void encode_raster_row(const Raster_Row_Setup& setup, std::int32_t row_number, const Raster_Row_Input& in,
                       Raster_Rows& scratch, Encoded_Row& out) {
    out.skip = true;
    out.blank = false;
    out.transfer_count = 0;
    out.bytes.clear();
    if (!setup.open || !in.data || (in.type != 1 && in.type != 8 && in.type != 24)) return;
    out.skip = false;
    // The buffers hold the declared width (rounded up to whole words); a wider row is cut
    // there, where the plotter would clip it anyway.
    std::int32_t count = in.count;
    if (pixels_of(count, in.type) > setup.room)
        count = static_cast<std::int32_t>(in.type == 1 ? setup.room / 8 : setup.room);
    const int fg[3] = {in.red, in.green, in.blue};
    const auto [n, blank] = unpack_row(count, in.data, in.type, fg, setup.colors, scratch.components());
    // Contone rows are direct colour or gray indices, where zero is black: a row skipped by a Y
    // offset would print black, so a blank contone row goes out as the white row it is.
    out.blank = blank && !setup.contone;
    if (out.blank) return;

    if (!setup.contone) {
        dither::to_planes(setup.dither, row_number, n, setup.color_raster, scratch.components(), scratch.planes());
        const std::size_t b = (n + 7) / 8;
        std::uint8_t* const* planes = scratch.planes();
        if (setup.color_raster) {
            out.transfers[out.transfer_count++] = {false, false, false, 0};  // an empty first plane
            add_transfer(planes[0], b, false, scratch, out);
            add_transfer(planes[1], b, false, scratch, out);
            add_transfer(planes[2], b, true, scratch, out);
        } else {
            add_transfer(planes[0], b, true, scratch, out);
        }
        return;
    }

    std::uint8_t* __restrict contone = scratch.contone();
    if (setup.color_raster) {
        const std::uint8_t* __restrict c0 = scratch.components()[0];
        const std::uint8_t* __restrict c1 = scratch.components()[1];
        const std::uint8_t* __restrict c2 = scratch.components()[2];
        for (std::size_t k = 0; k < n; ++k)
            contone[3 * k] = c0[k], contone[3 * k + 1] = c1[k], contone[3 * k + 2] = c2[k];
        add_transfer(contone, 3 * n, true, scratch, out);
    } else {
        dither::to_gray(n, scratch.components(), contone);
        add_transfer(contone, n, true, scratch, out);
    }
}
