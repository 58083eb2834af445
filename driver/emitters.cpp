// HP-GL/2 command emitters and the pen state they keep. Commands are composed in fixed buffers
// so that drawing never touches the heap.
#include <cstdint>

#include "driver/command_text.h"
#include "driver/hpgl2_driver.h"
#include "driver/mnemonics.h"

namespace m = mnemonic;

namespace {

// The signed value folded to a non-negative one: even for v >= 0, odd for negatives. Wide
// enough for the most negative 32-bit value.
std::uint64_t fold_sign(std::int32_t v) {
    // 5 folds to 10 and -3 to 7. Widening comes before the negation because -2147483648 has no
    // positive 32-bit counterpart; it folds to 4294967297.
    return v >= 0 ? 2 * static_cast<std::uint64_t>(v) : 2 * static_cast<std::uint64_t>(-static_cast<std::int64_t>(v)) + 1;
}

// Digits of `bits` bits, least significant first; digits before the last start at 63, the last
// at `last_base`, which marks the end of the number.
std::size_t encode_number(std::int32_t value, unsigned bits, unsigned last_base, std::uint8_t* out) {
    // With 6 bits and last base 191, the value 100 folds to 200: the low digit 8 is written as 71,
    // then the remaining 3 as 194. Zero still gives one byte, the last base itself. The widest
    // folded value has 33 bits, so `out` needs room for 7 digits at 5 bits and 6 digits at 6 bits.
    const std::uint64_t radix = std::uint64_t{1} << bits;
    std::uint64_t u = fold_sign(value);
    std::size_t n = 0;
    for (; u >= radix; u >>= bits) out[n++] = static_cast<std::uint8_t>((u & (radix - 1)) + 63);
    out[n++] = static_cast<std::uint8_t>(u + last_base);
    return n;
}

// A selector without a case, such as 5, gives the empty parameter text, which emit_user_line_type
// writes after UL as it is.
const char16_t* user_line_type_params(int selector) {
    switch (selector) {
        case 1: return m::UL_PARAMS_1;
        case 2: return m::UL_PARAMS_2;
        case 3: return m::UL_PARAMS_3;
        case 4: return m::UL_PARAMS_4;
        case 6: return m::UL_PARAMS_6;
        case 7: return m::UL_PARAMS_7;
        case 8: return m::UL_PARAMS_8;
        default: return m::EMPTY;
    }
}

// FT3: parallel hatching with spacing 15, at `angle` degrees.
void write_hatch(HPGL2_Driver& driver, int angle) {
    if (driver.vector_output_enabled()) driver.write_format(u"%s%d,%d,%d", m::FT, 3, 15, angle);
}

}  // namespace

// Nonzero means on. This gates output, not all bookkeeping: select_pen, emit_pen_color and move_to
// update their pen state even when nothing is written.
int HPGL2_Driver::vector_output_enabled() const { return m_settings.emulation; }

std::size_t HPGL2_Driver::encode_number_base32(std::int32_t value, std::uint8_t* out) const {
    return encode_number(value, 5, 95, out);
}

// Final digits run from 191 to 254 here, so this form needs an eight-bit connection; the base 32
// digits stay at or below 126.
std::size_t HPGL2_Driver::encode_number_base64(std::int32_t value, std::uint8_t* out) const {
    return encode_number(value, 6, 191, out);
}

void HPGL2_Driver::emit_replot(int copies) {
    // RP counts the extra plots: 3 copies write RP2, while 1 or fewer write nothing.
    if (copies > 1 && vector_output_enabled()) write_format(u"%s%d;", m::RP, copies - 1);
}

void HPGL2_Driver::emit_page_advance() {
    // The leading semicolon ends whatever command came before, an encoded run included. The pen is
    // then lifted and put away before the page advances, and the last semicolon terminates PG.
    if (vector_output_enabled())
        write_format(u"%s%s%s%s%s%s", m::SEMICOLON, m::PU, m::SP0, m::SEMICOLON, m::PG, m::SEMICOLON);
}

void HPGL2_Driver::emit_pen_down() {
    if (vector_output_enabled()) write_command(m::PD);
}

void HPGL2_Driver::emit_pen_up() {
    if (vector_output_enabled()) write_command(m::PU);
}

void HPGL2_Driver::select_pen(int pen) {
    // begin_picture sets the selected pen to -1, so the first real pen is written even if it is
    // pen 1. An open encoded run is not ended here; that is up to the caller, through
    // end_encoded_polyline.
    if (pen == m_selected_pen) return;
    m_previous_pen = m_selected_pen;
    m_selected_pen = pen;
    if (vector_output_enabled()) write_format(u"%s%d", m::SP, pen);
}

void HPGL2_Driver::emit_line_type(int type, float length_mm) {
    if (!vector_output_enabled()) return;
    // A bare LT restores the solid line, so the length is ignored for -100. Otherwise the closing
    // 1 makes the plotter read the length as millimetres rather than as a percentage.
    if (type == -100) write_command(m::LT);
    else write_format(u"%s%d,%f,1", m::LT, type, length_mm);
}

void HPGL2_Driver::move_to(std::int32_t x, std::int32_t y, bool pen_up) {
    const bool moves = x != m_current_x || y != m_current_y;
    // A repeated position with an unchanged pen is dropped. begin_polygon sets m_move_forced so
    // that the first vertex gets past this test even where the pen already stands on it.
    if (!m_move_forced && !moves && pen_up == m_pen_up) return;
    const bool output = vector_output_enabled() != 0;
    Command_Text text;

    // Bit 0 of optional_hpgl2_cmds selects encoded polylines; without it moves are plain text. The
    // pen command precedes PA so that the pen is already right for the travel: from pen up at 0,0,
    // a pen-down move to 100,50 gives PD and then PA100,50. The text stays empty if neither pen
    // nor position changes, even for a forced move.
    if (!(m_settings.optional_hpgl2_cmds & 1)) {
        if (pen_up && !m_pen_up) text.append(m::PU);
        if (!pen_up && m_pen_up) text.append(m::PD);
        m_pen_up = pen_up;
        if (moves) text.append_format(u"%s%d,%d", m::PA, x, y);
        m_current_x = x, m_current_y = y;
        m_in_encoded_polyline = false;
        if (output && !text.empty()) write_command(text.view());
        return;
    }

    // PE is written once and stays open over the following calls, until end_encoded_polyline
    // closes it with a semicolon.
    if (!m_in_encoded_polyline) text.append(m_seven_bit ? m::PE7 : m::PE);
    m_in_encoded_polyline = true;
    // The pen-up and absolute flags hold for the next pair only, so they are repeated with each
    // one. Without the absolute flag the plotter would take the pair as relative.
    if (pen_up) text.append(m::PE_PEN_UP);
    m_pen_up = pen_up;
    text.append(m::PE_ABSOLUTE);
    std::uint8_t pair[2 * max_encoded_digits];
    std::size_t length = m_seven_bit ? encode_number_base32(x, pair) : encode_number_base64(x, pair);
    length += m_seven_bit ? encode_number_base32(y, pair + length) : encode_number_base64(y, pair + length);
    m_current_x = x, m_current_y = y;
    if (!output) return;
    write_command(text.view());
    // The digits go out as raw bytes rather than through the text path, since base 64 digits can
    // exceed 127.
    write_bytes(pair, static_cast<std::uint32_t>(length));
}

void HPGL2_Driver::emit_fill_rect_relative(std::int32_t width, std::int32_t height) {
    if (vector_output_enabled()) write_format(u"%s%d,%d", m::RR, width, height);
}

// The centre is reached beforehand by move_to.
void HPGL2_Driver::emit_circle(std::int32_t, std::int32_t, std::int32_t radius) {
    if (vector_output_enabled()) write_format(u"%s%d", m::CI, radius);
}

// The first corner is reached beforehand by move_to.
void HPGL2_Driver::emit_edge_rect_absolute(std::int32_t, std::int32_t, std::int32_t x2, std::int32_t y2) {
    if (vector_output_enabled()) write_format(u"%s%d,%d", m::EA, x2, y2);
}

// The sweep is rounded to a tenth of a degree. Neither m_pen_up nor the current position is
// updated here, although PD is written and the arc moves the pen.
void HPGL2_Driver::emit_arc_absolute(std::int32_t center_x, std::int32_t center_y, float sweep_degrees) {
    if (vector_output_enabled()) write_format(u"%s%s%d,%d,%.1f", m::PD, m::AA, center_x, center_y, sweep_degrees);
}

void HPGL2_Driver::emit_anchor_corner(std::int32_t x, std::int32_t y) {
    if (vector_output_enabled()) write_format(u"%s%d,%d", m::AC, x, y);
}

void HPGL2_Driver::begin_polygon() {
    m_move_forced = true;
    if (vector_output_enabled()) write_format(u"%s%s", m::PM, m::DIGIT_0);
}

// The force covers one vertex: once it is cleared, a later vertex equal to the one before is
// dropped by move_to.
void HPGL2_Driver::polygon_vertex(std::int32_t x, std::int32_t y, bool pen_up) {
    if (vector_output_enabled()) move_to(x, y, pen_up);
    m_move_forced = false;
}

// PM2 closes the polygon and leaves polygon mode; FP then fills what was collected since
// begin_polygon.
void HPGL2_Driver::close_and_fill_polygon() {
    m_move_forced = false;
    if (vector_output_enabled()) write_format(u"%s%s%s", m::PM, m::DIGIT_2, m::FP);
}

// With no run open this writes nothing, so callers need not test first. It must come before any
// other command, because PE reads the bytes that follow as coordinates until its semicolon.
void HPGL2_Driver::end_encoded_polyline() {
    if (!m_in_encoded_polyline || !vector_output_enabled()) return;
    write_command(m::SEMICOLON);
    m_in_encoded_polyline = false;
}

// Zero means that the attribute is unchanged, which is how apply_line_weight passes it. Cap 1 with
// join 5 gives LA1,1,2,5.
void HPGL2_Driver::emit_line_attributes(int cap, int join) {
    if ((cap == 0 && join == 0) || !vector_output_enabled()) return;
    Command_Text text;
    text.append(m::LA);
    if (cap != 0) text.append_format(u"1,%d", cap);
    if (join != 0) text.append_format(u",2,%d", join);
    write_command(text.view());
}

void HPGL2_Driver::emit_user_line_type(int selector) {
    if (vector_output_enabled()) write_format(u"%s%s", m::UL, user_line_type_params(selector));
}

// CR sets the colour range to 0 through 255 for each component, the scale in which emit_pen_color
// then gives its values.
void HPGL2_Driver::emit_number_of_pens(int count) {
    if (vector_output_enabled()) write_format(u"%s%d%s0,255,0,255,0,255", m::NP, count, m::CR);
}

void HPGL2_Driver::emit_pen_color(int pen, int red, int green, int blue) {
    // The black pen is noted even when output is off; if several pens are set to black, the last
    // one counts.
    if (red == 0 && green == 0 && blue == 0) m_black_pen = pen;
    if (vector_output_enabled()) write_format(u"%s%d,%d,%d,%d", m::PC, pen, red, green, blue);
}

void HPGL2_Driver::emit_pen_width(int pen, float width_mm) {
    if (!vector_output_enabled()) return;
    // PW without a pen number sets the width of all pens, which is what apply_line_weight asks for
    // with -1.
    if (pen == -1) write_format(u"%s%f", m::PW, width_mm);
    else write_format(u"%s%f,%d", m::PW, width_mm, pen);
}

void HPGL2_Driver::emit_width_unit(int mode) {
    if (vector_output_enabled()) write_command(mode == -1 ? m::WU0 : m::WU1);
}

void HPGL2_Driver::emit_fill_solid() {
    if (vector_output_enabled()) write_command(m::FT);
}

void HPGL2_Driver::emit_fill_crosshatch() {
    if (vector_output_enabled()) write_format(u"%s%d,%d", m::FT, 4, 15);
}

void HPGL2_Driver::emit_fill_hatch_0() { write_hatch(*this, 0); }

void HPGL2_Driver::emit_fill_hatch_45() { write_hatch(*this, 45); }

void HPGL2_Driver::emit_fill_hatch_135() { write_hatch(*this, 135); }

void HPGL2_Driver::emit_fill_hatch_90() { write_hatch(*this, 90); }

// Closing the run leaves the pen up at the point with plain commands possible again, as
// emit_circle and emit_edge_rect_absolute need.
void HPGL2_Driver::move_pen_up(std::int32_t x, std::int32_t y) {
    move_to(x, y, true);
    end_encoded_polyline();
}
