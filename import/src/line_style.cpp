#include "line_style.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/line_patterns.h"

namespace trv8::import {

namespace {

// How far each part's share of the period may stray from a host pattern's.
constexpr double pattern_share_tolerance = 0.06;
// Dashes shorter than this period are drawn as a solid line (they would merge on paper).
constexpr double min_period_dots = 2;
constexpr double max_line_weight = 10000;

std::int32_t cap_code(fz_linecap cap) {
    switch (cap) {
        case FZ_LINECAP_BUTT: return HT_CAP_BUTT;
        case FZ_LINECAP_SQUARE: return HT_CAP_SQUARE;
        case FZ_LINECAP_TRIANGLE: return HT_CAP_TRIANGLE;
        case FZ_LINECAP_ROUND: break;
    }
    return HT_CAP_ROUND;
}

std::int32_t join_code(fz_linejoin join) {
    switch (join) {
        case FZ_LINEJOIN_MITER:
        case FZ_LINEJOIN_MITER_XPS: return HT_JOIN_MITRE;
        case FZ_LINEJOIN_BEVEL: return HT_JOIN_BEVEL;
        case FZ_LINEJOIN_ROUND: break;
    }
    return HT_JOIN_ROUND;
}

// The dash array in dots, an odd count repeated as PDF reads it.
std::vector<double> dash_dots(const fz_stroke_state& stroke, double expansion) {
    std::vector<double> parts;
    for (int i = 0; i < stroke.dash_len && i < 32; ++i) {
        double part = double(stroke.dash_list[i]) * expansion;
        parts.push_back(part == part ? std::clamp(part, 0.0, max_coordinate) : 0.0);
    }
    if (parts.size() % 2 == 1) parts.insert(parts.end(), parts.begin(), parts.end());
    return parts;
}

struct Pattern_Match {
    int number = 0;
    double error = 1, scale = 0;
};

// The host pattern whose parts take the same shares of its period, if one is close enough.
Pattern_Match nearest_pattern(const std::vector<double>& parts, double period, double dots_per_hundredth) {
    Pattern_Match best;
    for (int n = 1; n < HEIDI.line_pattern_count(); ++n) {
        HT_Line_Pattern_Definition definition = HEIDI.line_pattern(n);
        if (definition.size() != parts.size() + 1 || definition[0] <= 0) continue;
        double error = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) error = std::max(error, std::abs(parts[i] / period - definition[i + 1] / 100.0));
        // A dot in one and a dash in the other do not match, however short the dash.
        for (std::size_t i = 0; i < parts.size(); i += 2)
            if ((parts[i] == 0) != (definition[i + 1] == 0)) error = 1;
        if (error < best.error) best = {n, error, period / (definition[0] * dots_per_hundredth)};
    }
    return best;
}

void set_dashes(Line_Style& style, const fz_stroke_state& stroke, double expansion, double dots_per_hundredth) {
    std::vector<double> parts = dash_dots(stroke, expansion);
    double period = std::accumulate(parts.begin(), parts.end(), 0.0);
    if (parts.empty() || period < min_period_dots) return;
    double phase = std::fmod(std::clamp(double(stroke.dash_phase) * expansion, 0.0, max_coordinate), period);
    if (!(phase >= 0)) phase = 0;
    Pattern_Match match = nearest_pattern(parts, period, dots_per_hundredth);
    bool in_phase = phase < 0.5 || period - phase < 0.5;
    if (match.error <= pattern_share_tolerance && in_phase) {
        style.pattern = match.number;
        style.pattern_scale = static_cast<float>(match.scale);
        return;
    }
    style.own_dashes = std::move(parts);
    style.dash_phase = phase;
}

// One line's dashes, walking its segments with the dash state carried along; false once the
// pieces hold more than `max_points` points.
bool dash_line(const Dot_Path& line, const std::vector<double>& dashes, double phase, std::size_t max_points,
               std::size_t& taken, Dot_Paths& out) {
    std::vector<Dot_Point> points = line.points;
    if (line.closed && !points.empty()) points.push_back(points.front());
    std::size_t part = 0;
    double left = dashes[0];
    for (double skip = phase; skip > 0;) {  // start within the pattern at the phase
        if (skip < left) {
            left -= skip;
            break;
        }
        skip -= left;
        part = (part + 1) % dashes.size();
        left = dashes[part];
    }
    bool drawn = part % 2 == 0;
    if (drawn && !points.empty()) out.push_back({{points.front()}, false});
    for (std::size_t i = 1; i < points.size(); ++i) {
        Dot_Point a = points[i - 1], b = points[i];
        double length = std::hypot(b.x - a.x, b.y - a.y), at = 0;
        while (length - at > left) {
            if (++taken > max_points) return false;
            at += left;
            Dot_Point p{a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length};
            if (drawn) out.back().points.push_back(p);
            else out.push_back({{p}, false});
            drawn = !drawn;
            part = (part + 1) % dashes.size();
            left = dashes[part];
        }
        left -= length - at;
        if (drawn) out.back().points.push_back(b);
    }
    return true;
}

}  // namespace

Line_Style line_style(const fz_stroke_state& stroke, fz_matrix ctm, double dots_per_hundredth) {
    Line_Style style;
    double expansion = fz_matrix_expansion(ctm);
    // Within the drawing's line weights (a width that is not a number is the thinnest).
    double width = double(stroke.linewidth) * expansion;
    style.weight = static_cast<std::int32_t>(std::llround(width == width ? std::clamp(width, 0.0, max_line_weight) : 0.0));
    style.start_cap = cap_code(stroke.start_cap);
    style.end_cap = cap_code(stroke.end_cap);
    style.join = join_code(stroke.linejoin);
    if (stroke.dash_len > 0) set_dashes(style, stroke, expansion, dots_per_hundredth);
    return style;
}

void apply(const Line_Style& style, HT_Rendition_Attributes& attributes) {
    attributes.line_weight = style.weight;
    attributes.start_cap = style.start_cap;
    attributes.end_cap = style.end_cap;
    attributes.line_join = style.join;
    attributes.line_pattern = style.pattern;
    attributes.pattern_scale = style.pattern_scale;
}

bool dash_pieces(const Dot_Paths& lines, const std::vector<double>& dashes, double phase, std::size_t max_points,
                 Dot_Paths& out) {
    Dot_Paths pieces;
    std::size_t points = 0;
    for (const Dot_Path& line : lines)
        if (!dash_line(line, dashes, phase, max_points, points, pieces)) return false;
    out = std::move(pieces);
    return true;
}

}  // namespace trv8::import
