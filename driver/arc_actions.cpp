// Circles and circular arcs as CI and AA, points as a pen-down dot or a tiny filled rectangle;
// ellipses and what the plotter cannot draw exactly go to the host's standard routines.
#include <cmath>

#include "driver/hpgl2_driver.h"
#include "driver/primitive_support.h"
#include "host/standard_draw.h"

namespace {

// 2π as a single-precision value: the host's full turn. A sweep within the tolerance of it is a circle.
constexpr double full_turn = 6.2831854820251465;
constexpr double full_turn_tolerance = 1e-10;
constexpr double pi = 3.1415927410125732;
// Points are drawn 1/300 inch in size; below twice that in dots a pen-down dot is as large.
constexpr int dot_size_dpi = 300;

// The device point at `angle` on the circle, rounded.
HT_DCI_Point on_circle(const HT_DCI_Point& center, std::int32_t radius, float angle) {
    const double a = angle;
    return {hpgl2_round(center.x + std::cos(a) * radius), hpgl2_round(center.y + std::sin(a) * radius), 0};
}

}  // namespace

void HPGL2_Driver::draw_elliptical_arc(const HT_Rendition& rendition, const HT_DCI_Point& center,
                                       const HT_DCI_Point& radii, double start, double end, double rotation,
                                       const HT_RGB32* color) {
    if (rendition.clip_contour()) {
        const HT_Point c{static_cast<float>(center.x), static_cast<float>(center.y), static_cast<float>(center.z)};
        const HT_Point r{static_cast<float>(radii.x), static_cast<float>(radii.y), static_cast<float>(radii.z)};
        HD_Standard_Draw_DC_Elliptical_Arc(*this, rendition, c, r, start, end, rotation, color);
        return;
    }
    // The plotter cannot fit an adaptive pattern to an arc.
    if (rendition.line_pattern() != 0 && rendition.adaptive_pattern()) {
        HD_Standard_Draw_DCI_Elliptical_Arc(*this, rendition, center, radii, start, end, rotation, color);
        return;
    }
    apply_line_weight(rendition);
    if (!apply_line_pattern(rendition)) {
        HD_Standard_Draw_DCI_Elliptical_Arc(*this, rendition, center, radii, start, end, rotation, color);
        return;
    }
    select_pen_for_rendition(pen_rendition(rendition, color));
    if (radii.x != radii.y) {
        HD_Standard_Draw_DCI_Elliptical_Arc(*this, rendition, center, radii, start, end, rotation, color);
        return;
    }
    const HT_DCI_Point middle = plot_point(*this, center);
    const std::int32_t radius = radii.x;
    if (std::abs(end - start - full_turn) < full_turn_tolerance) {
        move_to(middle.x, middle.y, true);
        end_encoded_polyline();
        emit_circle(middle.x, middle.y, radius);
        return;
    }
    const HT_DCI_Point from = plot_point(*this, on_circle(center, radius, static_cast<float>(start + rotation)));
    move_to(from.x, from.y, true);
    end_encoded_polyline();
    // Plot x runs against device x, so the sweep turns the other way.
    const float sweep = static_cast<float>(-((end + rotation) - (start + rotation)) * 180 / pi);
    emit_arc_absolute(middle.x, middle.y, sweep);
    const HT_DCI_Point to = plot_point(*this, on_circle(center, radius, static_cast<float>(end + rotation)));
    m_current_x = to.x, m_current_y = to.y;
    m_pen_up = false;  // AA leaves the pen down
}

void HPGL2_Driver::draw_dot(const HT_Rendition& rendition, const HT_DCI_Point& position, const HT_RGB32* color) {
    if (const HT_Contour_Set_Data* clip = rendition.clip_contour(); clip && !clip->point_inside(position.x, position.y))
        return;
    apply_line_weight(rendition);
    apply_line_pattern(rendition);  // a dot looks the same in any pattern
    select_pen_for_rendition(pen_rendition(rendition, color));
    const HT_DCI_Point at = plot_point(*this, position);
    move_to(at.x, at.y, true);
    end_encoded_polyline();
    const int size = m_resolution[0] / dot_size_dpi;
    if (size < 2) {
        emit_pen_down();
        m_pen_up = false;
    } else {
        emit_fill_rect_relative(size, m_resolution[1] / dot_size_dpi);
    }
}
