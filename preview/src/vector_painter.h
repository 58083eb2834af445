// Strokes, dots and fills of HP-GL/2 geometry on the sheet, through cairo.
#pragma once

#include <cairo.h>

#include "fill_style.h"
#include "ink.h"
#include "line_pattern.h"
#include "path.h"

namespace trv8::preview {

struct StrokeStyle {
    Rgb colour;
    double width = 1;  // plotter units, at least one picture pixel
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    double miter_limit = 5;
    LineDash dash;
};

void stroke_path(cairo_t* cr, const Path& path, const StrokeStyle& style, const Ink& ink);
// What the pen leaves when it goes down and up again without moving.
void paint_dot(cairo_t* cr, Point at, const StrokeStyle& style, const Ink& ink);
void fill_path(cairo_t* cr, const Path& path, cairo_fill_rule_t rule, const FillPaint& paint, const Ink& ink);

}  // namespace trv8::preview
