/*
 * Turns indexed, RGB or bitonal rows into colours and back. Reader and writer share bit_place and
 * set_bit_is_ink, so they agree on bit order and polarity. The writer's palette lookup is built
 * once, in its constructor, and serves every row written after it.
 */
#include "image_row_forms.h"

#include <cstring>

#include "image_pixel_forms.h"

namespace {

constexpr HT_RGB32 white = HT_RGB32::rgb(255, 255, 255);
constexpr HT_RGB32 black = HT_RGB32::rgb(0, 0, 0);

// The byte and bit of pixel x in a bitonal format, and whether a set bit is ink.
struct Bit_Place {
    std::size_t byte;
    std::uint8_t mask;
};
Bit_Place bit_place(HT_Bitonal_Format format, std::int32_t x) {
    // Pixel 10 lies in byte 1, with mask 0x04 for HT_BITONAL_INK_LSB and 0x20 for the other
    // formats.
    const unsigned shift = format.code == HT_BITONAL_INK_LSB ? unsigned(x & 7) : 7u - unsigned(x & 7);
    return {static_cast<std::size_t>(x >> 3), static_cast<std::uint8_t>(1u << shift)};
}
bool set_bit_is_ink(HT_Bitonal_Format format) { return format.code != HT_BITONAL_WHITE_BITS; }

std::uint8_t gray_of(HT_RGB32 c) { return static_cast<std::uint8_t>((299 * c.r + 587 * c.g + 114 * c.b) / 1000); }

}  // namespace

Row_Form form_of_color_system(int color_system) {
    // Any value other than 1 or 2 counts as indexed.
    return color_system == 1 ? Row_Form::rgb : color_system == 2 ? Row_Form::bitonal : Row_Form::indexed;
}

bool known_bitonal_format(HT_Bitonal_Format format) {
    return format.code == HT_BITONAL_WHITE_BITS || format.code == HT_BITONAL_INK_BITS ||
           format.code == HT_BITONAL_INK_LSB;
}

std::size_t form_row_bytes(Row_Form form, std::int32_t pixels) {
    const std::size_t n = pixels < 0 ? 0 : static_cast<std::size_t>(pixels);
    // Bitonal rows round up to whole bytes, so 9 pixels take 2; a negative pixel count gives 0.
    return form == Row_Form::rgb ? 4 * n : form == Row_Form::indexed ? n : (n + 7) / 8;
}

void Row_Reader::read(const std::uint8_t* row, std::int32_t pixels, HT_RGB32* out) const {
    for (std::int32_t x = 0; x < pixels; ++x) {
        switch (m_form) {
            case Row_Form::rgb: {
                HT_RGB32 c;
                // Copied as bytes, so the row needs no particular alignment; rgb() below then
                // drops the stored alpha.
                std::memcpy(&c, row + 4 * static_cast<std::size_t>(x), sizeof c);
                out[x] = HT_RGB32::rgb(c.r, c.g, c.b);
                break;
            }
            case Row_Form::indexed: {
                const std::uint8_t i = row[x];
                out[x] = m_palette ? HT_RGB32::rgb(m_palette->entry(i).color.r, m_palette->entry(i).color.g,
                                                   m_palette->entry(i).color.b)
                                   : HT_RGB32::rgb(i, i, i);
                break;
            }
            case Row_Form::bitonal: {
                const Bit_Place p = bit_place(m_format, x);
                // The pixel is ink when its bit agrees with the format's polarity, so a clear bit
                // is black under HT_BITONAL_WHITE_BITS.
                out[x] = ((row[p.byte] & p.mask) != 0) == set_bit_is_ink(m_format) ? black : white;
                break;
            }
        }
    }
}

Row_Writer::Row_Writer(Row_Form form, const HT_Palette* palette, HT_Bitonal_Format format)
    : m_form(form), m_format(format) {
    // An empty m_lookup is what later tells write() to fall back to gray levels.
    if (form == Row_Form::indexed && palette) m_lookup.emplace_back(*palette);
}

void Row_Writer::write(const HT_RGB32* colors, std::int32_t pixels, std::uint8_t* row) {
    // Fills the row with paper, padding bits included, because the loop below touches only the
    // bits of ink pixels.
    if (m_form == Row_Form::bitonal)
        std::memset(row, set_bit_is_ink(m_format) ? 0x00 : 0xFF, form_row_bytes(m_form, pixels));
    for (std::int32_t x = 0; x < pixels; ++x) {
        const HT_RGB32 c = colors[x];
        switch (m_form) {
            case Row_Form::rgb: std::memcpy(row + 4 * static_cast<std::size_t>(x), &c, sizeof c); break;
            case Row_Form::indexed: {
                const int index = m_lookup.empty() ? gray_of(c) : m_lookup.front().index(c.r, c.g, c.b);
                // A negative result from the lookup is stored as entry 0.
                row[x] = static_cast<std::uint8_t>(index < 0 ? 0 : index);
                break;
            }
            case Row_Form::bitonal:
                if (is_ink(c)) {
                    const Bit_Place p = bit_place(m_format, x);
                    // Flipping serves both polarities, but only because each bit still holds paper
                    // and is visited once.
                    row[p.byte] = static_cast<std::uint8_t>(row[p.byte] ^ p.mask);
                }
                break;
        }
    }
}
