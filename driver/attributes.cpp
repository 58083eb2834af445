// Line weight, caps and joins, line type and fill type, brought in step with the rendition and
// written only when they change.
#include "driver/hpgl2_driver.h"
#include "host/fill_patterns.h"
#include "host/line_patterns.h"

namespace {

// Caps and joins of lines this thin, in millimetres, are not worth a command.
constexpr double thin_line_mm = 0.35;

// HP-GL/2 line ends (LA kind 1): butt 1, square 2, triangular 3, round 4 (also for mixed caps).
int line_end_value(int cap) {
    switch (cap) {
        case HT_CAP_BUTT: return 1;
        case HT_CAP_SQUARE: return 2;
        case HT_CAP_TRIANGLE: return 3;
        default: return 4;
    }
}

// HP-GL/2 line joins (LA kind 2): mitred 1, bevelled 5, triangular 3, round 4.
int line_join_value(int join) {
    switch (join) {
        case HT_JOIN_MITRE: return 1;
        case HT_JOIN_BEVEL: return 5;
        case HT_JOIN_TRIANGLE: return 3;
        default: return 4;
    }
}

// The HP-GL/2 line type of a host pattern from 0 to 16, and the user line type written first
// (selector of emit_user_line_type; 0 for none). Type -100 is solid.
struct Line_Type {
    int user_selector;
    int type;
};
constexpr int solid_line = -100;
constexpr Line_Type line_types[17] = {
    {0, solid_line}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {0, 2}, {6, 3}, {4, 3}, {0, 2},
    {6, 3},          {7, 3}, {0, 6}, {0, 5}, {0, 7}, {0, 4}, {0, 8}, {0, 1},
};
constexpr int last_plotter_pattern = 16;

// The pattern's length in millimetres: its definition's first value is hundredths of an inch.
float pattern_length_mm(int pattern, float scale) {
    HT_Line_Pattern_Definition definition = HEIDI.line_pattern(pattern);
    double length = definition.empty() ? 0.0 : definition[0] / 100.0 * 25.4;
    if (scale > 0) length *= scale;
    return static_cast<float>(length);
}

}  // namespace

void HPGL2_Driver::reset_attribute_cache() { m_attributes = Attribute_Cache{}; }

void HPGL2_Driver::apply_line_weight(const HT_Rendition& rendition) {
    if (m_virtual_pens) return;
    const int weight = rendition.line_weight();
    if (weight != m_attributes.line_weight) {
        end_encoded_polyline();
        if (!m_pen_up) {
            emit_pen_up();
            m_pen_up = true;
        }
        emit_pen_width(-1, static_cast<float>(weight * 25.4 / m_resolution[0]));
        m_attributes.line_weight = weight;
    }
    if (m_attributes.line_weight * 25.4 / m_resolution[0] <= thin_line_mm) return;

    const int cap = rendition.start_cap() == rendition.end_cap() ? rendition.start_cap() : -1;
    const int join = rendition.line_join();
    if (cap == m_attributes.cap && join == m_attributes.join) return;
    end_encoded_polyline();
    int cap_value = 0, join_value = 0;
    if (cap != m_attributes.cap) {
        m_attributes.cap = cap;
        cap_value = line_end_value(cap);
    }
    if (join != m_attributes.join) {
        m_attributes.join = join;
        join_value = line_join_value(join);
    }
    emit_line_attributes(cap_value, join_value);
}

bool HPGL2_Driver::apply_line_pattern(const HT_Rendition& rendition) {
    if (m_virtual_pens) return true;
    const int pattern = rendition.line_pattern();
    const bool adaptive = rendition.adaptive_pattern();
    // A change of the pattern scale alone keeps the line type.
    if (pattern == m_attributes.pattern && (pattern == 0 || adaptive == m_attributes.adaptive)) return true;
    end_encoded_polyline();
    // Above 16 (and below 0, where the host defines nothing) the host draws the pattern.
    if (pattern < 0 || pattern > last_plotter_pattern) return false;

    const Line_Type& line_type = line_types[pattern];
    if (line_type.user_selector != 0) emit_user_line_type(line_type.user_selector);
    m_attributes.pattern = pattern;
    m_attributes.adaptive = adaptive;
    if (line_type.type == solid_line) emit_line_type(solid_line, 0);
    else emit_line_type(adaptive ? -line_type.type : line_type.type, pattern_length_mm(pattern, rendition.pattern_scale()));
    return true;
}

bool HPGL2_Driver::apply_fill(const HT_Rendition& rendition, const HT_DCI_Point& first_vertex) {
    if (m_virtual_pens) return true;
    // Hatching starts at each polygon's first vertex unless the user froze the anchor.
    if (!(m_freeze_anchor && m_freeze_anchor->value()[0] == 1)) {
        end_encoded_polyline();
        emit_anchor_corner(first_vertex.x, first_vertex.y);
    }
    const int pattern = rendition.fill_pattern();
    const int flags = rendition.fill_flags();
    if (pattern == m_attributes.fill_pattern && flags == m_attributes.fill_flags) return true;
    end_encoded_polyline();
    if (pattern != HT_FILL_SOLID && m_no_physical_pens) return false;
    switch (pattern) {
        case HT_FILL_SOLID: emit_fill_solid(); break;
        case HT_FILL_CROSSHATCH: emit_fill_crosshatch(); break;
        case HT_FILL_HATCH_0: emit_fill_hatch_0(); break;
        case HT_FILL_HATCH_45: emit_fill_hatch_45(); break;
        case HT_FILL_HATCH_135: emit_fill_hatch_135(); break;
        case HT_FILL_HATCH_90: emit_fill_hatch_90(); break;
        default: return false;
    }
    m_attributes.fill_pattern = pattern;
    m_attributes.fill_flags = flags;
    return true;
}
