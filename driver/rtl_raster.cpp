// RTL raster transfer: the raster header at the pen position, rows as dithered planes or
// contone rows (compressed with PackBits whenever that is shorter), blank dithered rows as Y
// offsets, and the trailer back to HP-GL/2.
#include <charconv>
#include <cstring>

#include "driver/hpgl2_driver.h"
#include "driver/mnemonics.h"
#include "driver/raster_palette.h"
#include "driver/raster_row_encoder.h"

namespace m = mnemonic;

namespace {

// A transfer's command, ESC * b <method> m <length> V (W for a row's last), made as the bytes
// it is: a row sends up to four, and formatting them as text costs short rows a tenth of their
// time. Answers the bytes made in `to` (room for 16).
std::size_t transfer_command(const Encoded_Row::Transfer& t, char* to) {
    char* at = to;
    for (const char c : {'\x1b', '*', 'b', t.compressed ? '2' : '0', 'm'}) *at++ = c;
    at = std::to_chars(at, to + 15, t.length).ptr;
    *at++ = t.last ? 'W' : 'V';
    return static_cast<std::size_t>(at - to);
}

}  // namespace

void HPGL2_Driver::begin_raster(std::int32_t width, std::int32_t height, std::int32_t destination_width,
                                std::int32_t destination_height, std::int32_t resolution) {
    // Without buffers no row could be sent: the image is left out whole.
    const std::size_t pixels = width > 0 ? (static_cast<std::size_t>(width) + 15) / 16 * 16 : 0;
    // The width is rounded up to a multiple of 16 for the buffers only: 100 pixels reserve 112,
    // while the raster size below still says 100. The raster is marked open only once this has
    // succeeded, and end_raster writes nothing for one that is not open.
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
    // Built anew for each raster, before its first row, because the encoder is handed this table
    // with every row.
    build_dither_table();
}

Raster_Row_Setup HPGL2_Driver::raster_row_setup() const {
    return {m_raster.colors, m_raster.ink, m_raster.open, m_color_raster, m_raster.contone, m_raster.rows.pixels()};
}

void HPGL2_Driver::send_raster_row(std::int32_t count, const std::uint8_t* data, int type, int red, int green,
                                   int blue) {
    if (type == Raster_Row_Input::rgbx) type = 0;  // not a type rows are sent with: unusable
    encode_raster_row(raster_row_setup(), m_raster.row_number, {count, data, type, red, green, blue}, m_raster.rows,
                      m_raster.encoded);
    write_raster_row(m_raster.encoded);
}

void HPGL2_Driver::write_raster_row(const Encoded_Row& row) {
    if (row.skip) return;
    if (!m_raster.contone) ++m_raster.row_number;
    if (row.blank) {
        ++m_raster.pending_blank_rows;
        return;
    }
    if (m_raster.pending_blank_rows > 0) {
        write_format(u"%s*b%dY", m::ESC, m_raster.pending_blank_rows);
        m_raster.pending_blank_rows = 0;
    }
    const std::uint8_t* bytes = row.bytes.data();
    for (std::size_t i = 0; i < row.transfer_count; ++i) {
        const Encoded_Row::Transfer& t = row.transfers[i];
        char command[16];
        write_bytes(command, static_cast<std::uint32_t>(transfer_command(t, command)));
        if (!t.has_data) continue;
        write_bytes(bytes, t.length);
        bytes += t.length;
    }
}

void HPGL2_Driver::end_raster() {
    if (!m_raster.open) return;
    // Blank rows at the foot of the image have no later row to flush them, so they are written
    // here, before the raster ends.
    if (m_raster.pending_blank_rows > 0) write_format(u"%s*b%dY", m::ESC, m_raster.pending_blank_rows);
    m_raster.pending_blank_rows = 0;
    write_format(u"%s%s", m::ESC, m::END_RASTER);
    // Pairs with the *p0P in begin_raster: the palette pushed there comes back, and the raster's
    // own colours do not stay behind.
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
    return ::pack_bits(data, length, m_raster.rows.packed());
}

void HPGL2_Driver::build_dither_table() {
    dither::build_table(m_raster.dither);
    m_raster.ink = dither::ink_limits(m_raster.dither);
}

// Works in place on the row buffers: the component rows must be filled first, and the planes hold
// the result until the next row.
void HPGL2_Driver::dither_row_to_planes(std::int32_t row, std::size_t pixels, bool color) {
    dither::to_planes(m_raster.dither, row, pixels, color, m_raster.rows.components(), m_raster.rows.planes());
}

void HPGL2_Driver::row_to_gray(std::size_t pixels) {
    dither::to_gray(pixels, m_raster.rows.components(), m_raster.rows.contone());
}
