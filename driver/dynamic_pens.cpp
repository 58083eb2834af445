// Dynamic pens: pens 1 to 7 take the colours the palette lacks, the least recently used first.
#include "driver/hpgl2_driver.h"
#include "driver/pen_colors.h"

int HPGL2_Driver::dynamic_pen_for(HT_RGB32 color, int closest) {
    const int exact = m_palette->closest_match(color, true);
    if (exact != -1) {
        if (exact >= 1 && exact <= 7) {
            m_pen_order.remove(static_cast<std::uint16_t>(exact));
            m_pen_order.append(static_cast<std::uint16_t>(exact));  // a failed append drops it from the rotation
        }
        return exact;
    }
    if (m_pen_order.empty()) return closest;
    const std::uint16_t pen = m_pen_order.front();
    m_pen_order.remove(pen);
    m_pen_order.append(pen);
    m_palette->release_entry(pen);
    m_palette->set_entry(pen, color);
    // The palette keeps the colour itself, so the next request for it matches exactly.
    const Pen_RGB out = pen_output_color(color, gray_condition());
    end_encoded_polyline();
    emit_pen_color(pen, out.red, out.green, out.blue);
    return pen;
}
