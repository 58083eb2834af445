#pragma once
// Rows of pre-converted images for the standard image routines: reading a row of any form as
// colours, and writing colours as the form a colour system's image action takes.

#include <cstdint>
#include <vector>

#include "host/image.h"
#include "palette_lookup.h"

// The pre-converted forms, each the image action of one colour system.
enum class Row_Form { indexed, rgb, bitonal };
Row_Form form_of_color_system(int color_system);

// Whether the host reads and writes a bitonal format.
bool known_bitonal_format(HT_Bitonal_Format format);
// Bytes of one row of `pixels` in a form.
std::size_t form_row_bytes(Row_Form form, std::int32_t pixels);

// Reads rows of one form as colours; `palette` (or a gray ramp by index without one) gives
// index rows their colours.
class Row_Reader {
public:
    Row_Reader(Row_Form form, const HT_Palette* palette, HT_Bitonal_Format format)
        : m_form(form), m_palette(palette), m_format(format) {}
    void read(const std::uint8_t* row, std::int32_t pixels, HT_RGB32* out) const;

private:
    Row_Form m_form;
    const HT_Palette* m_palette;
    HT_Bitonal_Format m_format;
};

// Writes colours as rows of one form: RGB rows opaque, index rows matched against `palette`
// (gray levels without one), bitonal rows ink where darker than middle gray.
class Row_Writer {
public:
    Row_Writer(Row_Form form, const HT_Palette* palette, HT_Bitonal_Format format);
    void write(const HT_RGB32* colors, std::int32_t pixels, std::uint8_t* row);

private:
    Row_Form m_form;
    std::vector<Palette_Lookup> m_lookup;  // one, with a palette
    HT_Bitonal_Format m_format;
};
