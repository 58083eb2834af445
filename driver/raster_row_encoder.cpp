#include "driver/raster_row_encoder.h"

#include <cstring>

namespace {

// The row's pixels as three or four bytes each: 24-bit and rgbx rows as they come, bits and
// indices made into colours in `room`.
dither::Pixels unpack_row(std::size_t n, const std::uint8_t* data, int type, const int (&fg)[3],
                          const std::array<Raster_Color, 256>& colors, std::uint8_t* __restrict room) {
    switch (type) {
        case 1: {
            const auto r = static_cast<std::uint8_t>(fg[0]), g = static_cast<std::uint8_t>(fg[1]),
                       b = static_cast<std::uint8_t>(fg[2]);
            for (std::size_t k = 0; k < n; ++k, room += 3) {
                const bool set = (data[k >> 3] & (0x80u >> (k & 7))) != 0;
                room[0] = set ? r : 255, room[1] = set ? g : 255, room[2] = set ? b : 255;
            }
            break;
        }
        case 8:
            for (std::size_t k = 0; k < n; ++k, room += 3) {
                const Raster_Color& e = colors[data[k]];
                const bool white = data[k] == 0;  // index 0 is white whatever the table holds
                room[0] = static_cast<std::uint8_t>(white ? 255 : e.red);
                room[1] = static_cast<std::uint8_t>(white ? 255 : e.green);
                room[2] = static_cast<std::uint8_t>(white ? 255 : e.blue);
            }
            break;
        case Raster_Row_Input::rgbx:
            return {{data, nullptr, nullptr}, 4};
        default:
            return {{data, nullptr, nullptr}, 3};
    }
    return {{room - 3 * n, nullptr, nullptr}, 3};
}

// Pixels a row of this count and type holds.
std::size_t pixels_of(std::int32_t count, int type) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    return type == 1 ? 8 * n : n;
}

// Adds a transfer of `length` bytes, compressed when that is shorter: compressed straight into
// the row's bytes, given up once it is no shorter, and then copied raw over it. Dithered planes
// hold many short runs, contone rows long ones.
void add_transfer(const std::uint8_t* bytes, std::size_t length, bool last, Encoded_Row& out, bool plane = false) {
    std::uint8_t* to = out.bytes.room(pack_bits_output_bytes(length));
    const std::size_t packed =
        plane ? pack_bits_short_runs(bytes, length, to, length) : pack_bits(bytes, length, to, length);
    const bool compressed = packed < length;
    if (!compressed && length > 0) std::memcpy(to, bytes, length);
    const std::size_t size = compressed ? packed : length;
    out.bytes.keep(size);
    out.transfers[out.transfer_count++] = {compressed, last, true, static_cast<std::uint32_t>(size)};
}

}  // namespace

void encode_raster_row(const Raster_Row_Setup& setup, std::int32_t row_number, const Raster_Row_Input& in,
                       Raster_Rows& scratch, Encoded_Row& out) {
    out.skip = true;
    out.blank = false;
    out.transfer_count = 0;
    out.bytes.clear();
    if (!setup.open || !in.data || (in.type != 1 && in.type != 8 && in.type != 24 && in.type != Raster_Row_Input::rgbx))
        return;
    out.skip = false;
    // The buffers hold the declared width (rounded up to whole words); a wider row is cut
    // there, where the plotter would clip it anyway.
    std::size_t n = pixels_of(in.count, in.type);
    if (n > setup.room) n = in.type == 1 ? setup.room / 8 * 8 : setup.room;
    const int fg[3] = {in.red, in.green, in.blue};
    const dither::Pixels pixels = unpack_row(n, in.data, in.type, fg, setup.colors, scratch.components()[0]);

    if (!setup.contone) {
        std::uint8_t* const* planes = scratch.planes();
        if (dither::pixels_to_planes(setup.ink, row_number, n, setup.color_raster, pixels, planes)) {
            out.blank = true;  // only counted
            return;
        }
        const std::size_t b = (n + 7) / 8;
        if (setup.color_raster) {
            out.transfers[out.transfer_count++] = {false, false, false, 0};  // an empty first plane
            add_transfer(planes[0], b, false, out, true);
            add_transfer(planes[1], b, false, out, true);
            add_transfer(planes[2], b, true, out, true);
        } else {
            add_transfer(planes[0], b, true, out, true);
        }
        return;
    }
    // Contone rows are direct colour or gray indices, where zero is black: a row skipped by a Y
    // offset would print black, so a blank contone row goes out as the white row it is.
    if (setup.color_raster && pixels.bytes_per_pixel == 3) return add_transfer(pixels.rows[0], 3 * n, true, out);
    if (setup.color_raster) {
        dither::pixels_to_rgb(n, pixels, scratch.contone());
        return add_transfer(scratch.contone(), 3 * n, true, out);
    }
    dither::pixels_to_gray(n, pixels, scratch.contone());
    add_transfer(scratch.contone(), n, true, out);
}
