// The pen of a primitive: chosen by the rendition's pen number, matched or re-coloured from
// its colour, or one fixed pen, by the pen mode of the job.
#include "driver/hpgl2_driver.h"
#include "driver/pen_colors.h"

namespace {

int physical_pen_number(const HT_Pen_Configuration* pens) {
    if (!pens || pens->pens.empty()) return 1;
    // The configuration's current pen is its first.
    long number = pen_number(pens->pens.front().name);
    return number >= 1 && number <= 255 ? static_cast<int>(number) : 1;
}

}  // namespace

bool HPGL2_Driver::all_black_condition() const {
    return m_settings.fill_mode == 1 && !m_color_raster && !m_two_level_raster;
}

void HPGL2_Driver::select_pen_for_rendition(const HT_Rendition& rendition) {
    if (m_virtual_pens) {
        const int pen = rendition.color_index();
        if (pen == m_attributes.rendition_pen) return;
        end_encoded_polyline();
        select_pen(pen);
        m_attributes.rendition_pen = pen;
        return;
    }
    switch (current_renderer_options().color_system()) {
        case 1: {
            int pen = pen_for_color(rendition);
            if (pen == 0) pen = 1;
            if (pen == m_attributes.rendition_pen) return;
            end_encoded_polyline();
            select_pen(all_black_condition() ? m_black_pen : pen);
            m_attributes.rendition_pen = pen;
            return;
        }
        case 2: {
            // One pen for all vector output, chosen once until the rendition pen is reset.
            if (m_attributes.rendition_pen >= 1) return;
            end_encoded_polyline();
            const int pen = pen_for_color(rendition);
            select_pen(all_black_condition() ? m_black_pen : pen);
            m_attributes.rendition_pen = 1;
            return;
        }
        default: return;  // the pen of the page start stays
    }
}

int HPGL2_Driver::pen_for_color(const HT_Rendition& rendition) {
    const int color_system = current_renderer_options().color_system();
    if (color_system == 2) {
        if (m_no_physical_pens) return 1;
        HT_Std_Plotter_Configuration* config = plotter_configuration();
        return physical_pen_number(config ? config->get_phys_pen_configuration() : nullptr);
    }
    if (color_system != 1) return 1;

    const HT_RGB32 color = rendition.color();
    if (!m_palette) {
        if (!(color == m_attributes.pen1_color)) {
            end_encoded_polyline();
            emit_pen_color(1, color.r, color.g, color.b);
            m_attributes.pen1_color = color;
        }
        return 1;
    }
    const int closest = m_palette->closest_match(color, false);
    if (closest == -1) return 1;
    if (!m_dynamic_pens) return closest;
    return dynamic_pen_for(color, closest);
}
