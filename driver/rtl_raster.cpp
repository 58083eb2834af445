// RTL raster transfer: the raster header at the pen position, rows as dithered planes or
// contone rows (compressed with PackBits whenever that is shorter), blank dithered rows as Y
// offsets, and the trailer back to HP-GL/2.
#include <cstring>

#include "driver/hpgl2_driver.h"
#include "driver/mnemonics.h"
#include "driver/raster_palette.h"

namespace m = mnemonic;

namespace {

// The transfer forms: "V" for a plane with more to come in the row, "W" for the row's last.
enum class Transfer { plane, row };

}  // namespace

void HPGL2_Driver::begin_raster(std::int32_t width, std::int32_t height, std::int32_t destination_width,
                                std::int32_t destination_height, std::int32_t resolution) {
    // Without buffers no row could be sent: the image is left out whole.
    const std::size_t pixels = width > 0 ? (static_cast<std::size_t>(width) + 15) / 16 * 16 : 0;
    if (!m_raster.rows.reserve(pixels)) return;
    m_raster.open = true;
    m_raster.pending_blank_rows = 0;
    m_raster.row_number = 0;
    if (m_raster.merge)
        write_format(u"%s1,168;", m::MC);
    else
        write_format(u"%s0%s0;", m::TR, m::MC);
    write_format(u"%s%s", m::ESC, m::PCL_FROM_HPGL2);
    write_format(u"%s*p0P", m::ESC);
    write_format(m_raster.merge ? u"%s*v0N" : u"%s*v1N", m::ESC);
    write_format(u"%s&a0N", m::ESC);
    if (m_raster.contone) write_configure_image_data(*this, m_color_raster);
    write_format(u"%s%s%d%s%d%s", m::ESC, u"*r", width, u"s", height, u"T");
    write_format(u"%s%s%d%s%d%s", m::ESC, u"*t", destination_width, u"h", destination_height, u"V");
    write_format(u"%s*b2M", m::ESC);
    write_format(u"%s%s%d%s", m::ESC, u"*t", resolution, u"R");
    program_raster_palette(*this, m_raster.contone, m_color_raster);
    write_format(u"%s%s", m::ESC, m::START_RASTER);
    build_dither_table();
}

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

}  // namespace

void HPGL2_Driver::send_raster_row(std::int32_t count, const std::uint8_t* data, int type, int red, int green,
                                   int blue) {
    if (!m_raster.open || !data || (type != 1 && type != 8 && type != 24)) return;
    // The buffers hold the declared width (rounded up to whole words); a wider row is cut
    // there, where the plotter would clip it anyway.
    const std::size_t room = m_raster.rows.pixels();
    if (pixels_of(count, type) > room) count = static_cast<std::int32_t>(type == 1 ? room / 8 : room);

    Raster_Rows& rows = m_raster.rows;
    const int fg[3] = {red, green, blue};
    const auto [n, blank] = unpack_row(count, data, type, fg, m_raster.colors, rows.components());

    auto send = [&](const std::uint8_t* bytes, std::size_t length, Transfer form) {
        const std::size_t packed = pack_bits(length, bytes);
        const bool compress = packed < length;
        const char16_t* format = compress ? (form == Transfer::plane ? u"%s*b2m%dV" : u"%s*b2m%dW")
                                          : (form == Transfer::plane ? u"%s*b0m%dV" : u"%s*b0m%dW");
        write_format(format, m::ESC, compress ? packed : length);
        write_bytes(compress ? rows.pack_bits().output : bytes, static_cast<std::uint32_t>(compress ? packed : length));
    };
    auto flush_blank_rows = [&] {
        if (m_raster.pending_blank_rows == 0) return;
        write_format(u"%s*b%dY", m::ESC, m_raster.pending_blank_rows);
        m_raster.pending_blank_rows = 0;
    };

    if (!m_raster.contone) {
        if (!blank) dither_row_to_planes(m_raster.row_number, n, m_color_raster);
        ++m_raster.row_number;
        if (blank) {
            ++m_raster.pending_blank_rows;
            return;
        }
        flush_blank_rows();
        const std::size_t b = (n + 7) / 8;
        std::uint8_t* const* planes = rows.planes();
        if (m_color_raster) {
            write_format(u"%s*b0m%dV", m::ESC, 0);  // an empty first plane
            send(planes[0], b, Transfer::plane);
            send(planes[1], b, Transfer::plane);
            send(planes[2], b, Transfer::row);
        } else {
            send(planes[0], b, Transfer::row);
        }
        return;
    }

    // Contone rows are direct colour or gray indices, where zero is black: a row skipped by a Y
    // offset would print black, so a blank row goes out as the white row it is.
    std::uint8_t* __restrict contone = rows.contone();
    if (m_color_raster) {
        const std::uint8_t* __restrict c0 = rows.components()[0];
        const std::uint8_t* __restrict c1 = rows.components()[1];
        const std::uint8_t* __restrict c2 = rows.components()[2];
        for (std::size_t k = 0; k < n; ++k)
            contone[3 * k] = c0[k], contone[3 * k + 1] = c1[k], contone[3 * k + 2] = c2[k];
        send(contone, 3 * n, Transfer::row);
    } else {
        row_to_gray(n);
        send(contone, n, Transfer::row);
    }
}

void HPGL2_Driver::end_raster() {
    if (!m_raster.open) return;
    if (m_raster.pending_blank_rows > 0) write_format(u"%s*b%dY", m::ESC, m_raster.pending_blank_rows);
    m_raster.pending_blank_rows = 0;
    write_format(u"%s%s", m::ESC, m::END_RASTER);
    write_format(u"%s*p1P", m::ESC);
    write_format(u"%s%s", m::ESC, m::HPGL2_MODE);
    // The raster's merge must not outlive it: without a page state to restore, it is turned off.
    if (m_raster.merge && !page_merge_configuration()) write_format(u"%s0;", m::MC);
    set_merge_control();
    m_current_x = m_current_y = 0;
    m_raster.open = false;
    m_raster.rows.release();
}

std::size_t HPGL2_Driver::pack_bits(std::size_t length, const std::uint8_t* data) {
    return ::pack_bits(data, length, m_raster.rows.pack_bits());
}

void HPGL2_Driver::build_dither_table() { dither::build_table(m_raster.dither); }

void HPGL2_Driver::dither_row_to_planes(std::int32_t row, std::size_t pixels, bool color) {
    dither::to_planes(m_raster.dither, row, pixels, color, m_raster.rows.components(), m_raster.rows.planes());
}

void HPGL2_Driver::row_to_gray(std::size_t pixels) {
    dither::to_gray(pixels, m_raster.rows.components(), m_raster.rows.contone());
}
