#pragma once
// A MuPDF stroke as the rendition of a polyline: width, caps, join and dashes, the dashes as
// the host line pattern that draws them when one does.

#include <mupdf/fitz.h>

#include <optional>
#include <vector>

#include "device_paths.h"
#include "host/rendition.h"

namespace trv8::import {

struct Line_Style {
    std::int32_t weight = 0;
    std::int32_t start_cap = HT_CAP_ROUND, end_cap = HT_CAP_ROUND, join = HT_JOIN_ROUND;
    std::int32_t pattern = 0;  // host line pattern, 0 solid
    float pattern_scale = 0;
    // Dashes no host pattern draws: the drawn and blank lengths in dots, drawn first, and
    // where in them the line starts. Empty: none.
    std::vector<double> own_dashes;
    double dash_phase = 0;
};

// `dots_per_hundredth`: window dots in a hundredth of an inch, the unit of host pattern lengths.
Line_Style line_style(const fz_stroke_state& stroke, fz_matrix ctm, double dots_per_hundredth);
void apply(const Line_Style& style, HT_Rendition_Attributes& attributes);

// The drawn pieces of the lines under dashes (as Line_Style::own_dashes), into `out`; a drawn
// part of no length is a piece of one point. False when they would have more than
// `max_points` points.
bool dash_pieces(const Dot_Paths& lines, const std::vector<double>& dashes, double phase, std::size_t max_points,
                 Dot_Paths& out);

}  // namespace trv8::import
