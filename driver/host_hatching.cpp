// Fills the plotter cannot draw: the host hatches the area with lines the plotter draws.
#include <algorithm>
#include <cmath>

#include "driver/hpgl2_driver.h"
#include "host/line_patterns.h"
#include "host/standard_draw.h"

namespace {

// Hatching lines are a tenth of an inch apart at a line weight of one dot.
constexpr float hatch_spacing_inch = 0.1f;

}  // namespace

void HPGL2_Driver::prepare_host_hatching() {
    HT_Rendition lines(this);
    HT_Rendition_Attributes& attributes = lines.modify();
    attributes.line_pattern = HT_Heidi_Globals::solid_line_pattern;
    attributes.line_weight = 1;
    apply_line_weight(lines);
    apply_line_pattern(lines);
}

void HPGL2_Driver::fill_with_host_hatching(const HT_Rendition& rendition, int count, const HT_DCI_Point* points) {
    auto [low_x, high_x] = std::minmax_element(points, points + count, [](auto& a, auto& b) { return a.x < b.x; });
    auto [low_y, high_y] = std::minmax_element(points, points + count, [](auto& a, auto& b) { return a.y < b.y; });
    const bool wide = static_cast<std::int64_t>(high_x->x) - low_x->x > static_cast<std::int64_t>(high_y->y) - low_y->y;

    const int weight = m_attributes.line_weight > 0 ? m_attributes.line_weight : 1;
    const float dot_inch = static_cast<float>(weight) / static_cast<float>(m_resolution[0]);
    float step = dot_inch == 0 ? 1.0f : std::trunc(hatch_spacing_inch / dot_inch);
    if (rendition.pattern_scale() > 0) step *= std::trunc(rendition.pattern_scale());
    if (step < 1) step = 1;
    HD_Fill_2DI_Polygon(*this, rendition, count, points, weight, step, wide, false);
}
