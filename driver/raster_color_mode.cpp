// Raster colour modes: the flags read at each picture, the raster colour table, and the
// colour set-up each mode writes into a raster header.
#include "description/hpgl2_plotter_definition.h"
#include "driver/hpgl2_driver.h"
#include "driver/mnemonics.h"
#include "driver/raster_palette.h"

namespace m = mnemonic;

namespace {

constexpr int color_code_color = 4;
constexpr int depth_dithered = 2, depth_contone = 3, depth_dithered_8 = 8;

}  // namespace

void HPGL2_Driver::read_raster_color_mode() {
    // Cleared first, so each early return below leaves the flags not yet reached false instead of
    // keeping the last picture's.
    m_color_raster = m_raster.contone = m_two_level_raster = false;
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    const HT_ResColorMem_Configuration* rcm = config ? config->get_res_color_mem_configuration() : nullptr;
    if (!rcm) return;
    // Set before the capabilities are looked up, so colour holds even when the current mode has no
    // entry there.
    m_color_raster = rcm->current.color_code == color_code_color;
    HT_Std_Plotter_Capabilities* caps = m_plotter_def ? m_plotter_def->get_plotter_capabilities() : nullptr;
    const HT_ResColorMem_Capabilities* offered = caps ? caps->get_res_color_mem_capabilities() : nullptr;
    const HT_ResColorMem_Entry* entry = offered ? offered->find(rcm->current.name) : nullptr;
    if (!entry || !entry->depth_code) return;
    const int depth = *entry->depth_code;
    m_raster.contone = depth == depth_contone;
    // Two-level is what remains: a known depth code other than 2, 3 and 8. A mode without a depth
    // code has returned above and does not count as two-level.
    m_two_level_raster = depth != depth_dithered && depth != depth_contone && depth != depth_dithered_8;
}

void HPGL2_Driver::set_raster_palette_entry(int red, int green, int blue, int index) {
    if (index < 0 || index > 255) return;
    m_raster.colors[static_cast<std::size_t>(index)] = {red, green, blue};
}

// Index 0 is white and entries not in use are black; with a null palette that makes one white
// entry followed by 255 black ones.
void HPGL2_Driver::load_raster_colors(const HT_Palette* palette) {
    set_raster_palette_entry(255, 255, 255, 0);
    for (int i = 1; i < HT_Palette::size; ++i) {
        const HT_Palette::Entry* e = palette ? &palette->entry(i) : nullptr;
        const HT_RGB32 c = e && e->use_count > 0 ? e->color : HT_RGB32::rgb(0, 0, 0);
        set_raster_palette_entry(c.r, c.g, c.b, i);
    }
}

// Colour system 0 takes the renderer options' own palette, any other the driver's m_palette; the
// result may be null, which load_raster_colors accepts.
const HT_Palette* HPGL2_Driver::image_source_palette() const {
    return current_renderer_options().color_system() == 0 ? current_renderer_options().palette() : m_palette;
}

void write_configure_image_data(Command_Sink& sink, bool color_raster) {
    // Short form: RGB space; direct by pixel with 8 bits a primary, or indexed by pixel.
    static constexpr std::uint8_t color[6] = {0, 3, 8, 8, 8, 8};
    static constexpr std::uint8_t gray[6] = {0, 1, 255, 8, 8, 8};
    sink.write_format(u"%s%s", m::ESC, m::CONFIGURE_IMAGE_DATA);
    sink.write_bytes(color_raster ? color : gray, 6);
}

// The entries must suit the rows sent later: gray bytes for contone, one plane for dithered gray,
// three planes for dithered colour.
void program_raster_palette(Command_Sink& sink, bool contone, bool color_raster) {
    if (contone && color_raster) return;  // direct colour
    if (contone) {
        // Index n gets n for all three components, so a gray byte of 128 prints as level 128.
        for (int n = 0; n < 256; ++n) sink.write_format(u"%s*v%dA\x1b*v%dB\x1b*v%dC\x1b*v%dI", m::ESC, n, n, n, n);
        return;
    }
    // A single plane has two indices: a clear bit is white, a set bit black.
    if (!color_raster) {
        sink.write_format(u"%s*v255a255b255c0I", m::ESC);
        sink.write_format(u"%s*v0a0b0c1I", m::ESC);
        return;
    }
    // White, yellow, magenta, red, cyan, green, blue, black.
    static constexpr const char16_t* entries[8] = {u"%s*v255a255b255c0I", u"%s*v255a255b000c1I", u"%s*v255a000b255c2I",
                                                   u"%s*v255a000b000c3I", u"%s*v000a255b255c4I", u"%s*v000a255b000c5I",
                                                   u"%s*v000a000b255c6I", u"%s*v000a000b000c7I"};
    // The index is three bits, each taking one primary away from white: 1 removes blue, 2 green, 4
    // red. Index 3 = 1 + 2 therefore leaves red, and 7 leaves black.
    for (const char16_t* entry : entries) sink.write_format(entry, m::ESC);
}
