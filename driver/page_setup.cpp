// The HP-GL/2 page frame and page-start definitions. The frame makes one user unit one device
// dot; vectors and raster written later are positioned in it.
#include <cmath>

#include "driver/hpgl2_driver.h"
#include "driver/mnemonics.h"
#include "driver/pen_colors.h"

namespace m = mnemonic;

namespace {

// Plotter units (1/1016 inch, 40 per millimetre) across a printable extent given as
// (max − min) + 1 mm in single precision; 25.4 is taken as a float, as the frame has always
// been sized.
long plot_units(float extent) {
    return static_cast<long>(std::trunc((static_cast<double>(extent) - 1.0) / static_cast<double>(25.4f) * 1016.0 + 0.5));
}

// User units across `units` plotter units at `dpi`, so that one user unit is one dot. A
// resolution that is not positive leaves user and plotter units equal.
long user_units(long units, std::int32_t dpi) {
    if (dpi <= 0) return units;
    return static_cast<long>(std::trunc(static_cast<float>(units) / (1016.0f / static_cast<float>(dpi))));
}

}  // namespace

void HPGL2_Driver::setup_page() {
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    const HT_Media_Configuration* media = config ? config->get_media_configuration() : nullptr;
    if (!media) return;
    const auto& area = media->printable_area;
    const float w = (area[1] - area[0]) + 1.0f, h = (area[3] - area[2]) + 1.0f;
    const long width = plot_units(w), height = plot_units(h);
    // Portrait and square areas, and any area the media says not to orient, are turned by RO90.
    m_rotated = !media->orientation || h >= w;

    write_format(u"%s%ld,%ld", m::PS, height, width);
    if (m_rotated) write_format(u"%s0,%ld,%ld,0", m::IP, height, width);
    else write_format(u"%s%ld,0,0,%ld", m::IP, width, height);
    write_format(u"%s0,%ld,0,%ld", m::SC, user_units(width, m_resolution[0]), user_units(height, m_resolution[1]));
    write_format(u"%s%s", m::IW, m::SEMICOLON);
    write_format(u"%s%s0,0%s", m::PU, m::PA, m::PR);
    if (m_rotated) write_format(u"%s90", m::RO);
}

void HPGL2_Driver::define_pen_colors() {
    if (m_virtual_pens || current_renderer_options().color_system() != 1 || !m_palette) return;
    emit_number_of_pens(256);
    const bool gray = gray_condition();
    for (int pen = 1; pen < HT_Palette::size; ++pen) {
        const HT_Palette::Entry& entry = m_palette->entry(pen);
        Pen_RGB rgb = entry.use_count != 0 ? pen_output_color(entry.color, gray) : Pen_RGB{};
        if (rgb == Pen_RGB{1, 1, 1}) rgb = Pen_RGB{};
        emit_pen_color(pen, rgb.red, rgb.green, rgb.blue);
    }
}

void HPGL2_Driver::set_default_line_attributes() {
    if (m_virtual_pens) return;
    // Rounded ends and joins, the host's own default style, so the cache takes it as written.
    emit_line_attributes(4, 4);
    m_attributes.cap = 2;
    m_attributes.join = 2;
    emit_user_line_type(8);
    m_attributes.pattern = 0;
}

const HT_ResColorMem_Configuration* HPGL2_Driver::page_merge_configuration() const {
    if (!(m_settings.optional_hpgl2_cmds & 128)) return nullptr;
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    return config ? config->get_res_color_mem_configuration() : nullptr;
}

void HPGL2_Driver::set_merge_control() {
    const HT_ResColorMem_Configuration* rcm = page_merge_configuration();
    if (!rcm) return;
    // A merge value of false asks the plotter to merge and to treat white as transparent.
    const char16_t* on_off = rcm->merge ? m::DIGIT_0 : m::DIGIT_1;
    write_format(u"%s%s", m::MC, on_off);
    write_format(u"%s%s", m::TR, on_off);
}
