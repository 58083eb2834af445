#include "vector_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace trv8::preview {

namespace {

// More hatch lines than this across one area would be finer than any picture shows.
constexpr double kMaxHatchLines = 20000;
// Picture pixels; a disc of this radius covers a pixel centre wherever it lies.
constexpr double kSmallestDotRadius = 0.71;

void set_line(cairo_t* cr, const StrokeStyle& style)
{
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap);
    cairo_set_line_join(cr, style.join);
    cairo_set_miter_limit(cr, style.miter_limit);
}

void stroke_fitted(cairo_t* cr, const Path& path, const std::vector<double>& segments)
{
    const double period = std::accumulate(segments.begin(), segments.end(), 0.0);
    for (const Path& vector : path.vectors()) {
        cairo_new_path(cr);
        vector.replay(cr);
        const double length = current_path_length(cr);
        const double repeats = std::max(1.0, std::round(length / period));
        std::vector<double> fitted = segments;
        for (double& s : fitted) s *= length / (repeats * period);
        if (length > 0) cairo_set_dash(cr, fitted.data(), static_cast<int>(fitted.size()), 0);
        cairo_stroke(cr);
    }
}

void hatch_lines(cairo_t* cr, double angle, const FillPaint& paint)
{
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    const Point along{std::cos(angle), std::sin(angle)};
    const Point across{-along.y, along.x};
    // Offsets of the area's corners across the lines, measured from the anchor.
    double lo = INFINITY, hi = -INFINITY;
    for (const Point c : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
        const double d = (c.x - paint.anchor.x) * across.x + (c.y - paint.anchor.y) * across.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    const double spacing = std::max(paint.spacing, (hi - lo) / kMaxHatchLines);
    if (!(spacing > 0) || !std::isfinite(lo)) return;
    const double reach = std::hypot(x1 - x0, y1 - y0) + std::hypot(paint.anchor.x - x0, paint.anchor.y - y0);
    for (double k = std::ceil(lo / spacing); k * spacing <= hi; ++k) {
        const Point base = paint.anchor + across * (k * spacing);
        const Point a = base - along * reach;
        const Point b = base + along * reach;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
}

// Picture pixels, in the context's user space: the larger of the two axes' scales.
double device_length(cairo_t* cr, double pixels)
{
    double dx = pixels, dy = 0, ex = 0, ey = pixels;
    cairo_device_to_user_distance(cr, &dx, &dy);
    cairo_device_to_user_distance(cr, &ex, &ey);
    return std::max(std::hypot(dx, dy), std::hypot(ex, ey));
}

// A printer sets whole dots: adjacent areas meet without the light seam that anti-aliased
// edges leave, and an area narrower than a dot still prints one (its outline is traced a
// pixel wide, which covers a pixel centre).
void fill_like_a_device(cairo_t* cr)
{
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const bool thin = std::abs(x1 - x0) < 1 || std::abs(y1 - y0) < 1;
    if (thin) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, device_length(cr, 1));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

// cairo walks every dash of a path, on the sheet or far off it: a path reaching millions of
// pixels away (a job may give any coordinate) would take it hours, so it is stroked solid.
constexpr double max_dashed_extent = 1 << 22;

bool too_long_to_dash(cairo_t* cr)
{
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_user_to_device_distance(cr, &x0, &y0);
    cairo_user_to_device_distance(cr, &x1, &y1);
    return std::hypot(x1 - x0, y1 - y0) > max_dashed_extent;
}

}  // namespace

void stroke_path(cairo_t* cr, const Path& path, const StrokeStyle& style, const Ink& ink)
{
    if (!path.draws() || !prepare_ink(cr, ink, style.colour)) return;
    if (style.dash.dots_only) {
        for (const Point p : path.vertices()) paint_dot(cr, p, style, ink);
        return;
    }
    set_line(cr, style);
    if (style.dash.solid || style.dash.segments.empty()) {
        cairo_new_path(cr);
        path.replay(cr);
        cairo_stroke(cr);
    } else if (style.dash.adaptive) {
        stroke_fitted(cr, path, style.dash.segments);
    } else {
        cairo_new_path(cr);
        path.replay(cr);
        if (!too_long_to_dash(cr))
            cairo_set_dash(cr, style.dash.segments.data(), static_cast<int>(style.dash.segments.size()), 0);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paint_dot(cairo_t* cr, Point at, const StrokeStyle& style, const Ink& ink)
{
    if (!prepare_ink(cr, ink, style.colour)) return;
    // A disc this wide always covers a pixel's centre, so a dot prints at any resolution.
    const double min_radius = device_length(cr, kSmallestDotRadius);
    cairo_new_path(cr);
    cairo_arc(cr, at.x, at.y, std::max(style.width / 2, min_radius), 0, 2 * std::numbers::pi);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void fill_path(cairo_t* cr, const Path& path, cairo_fill_rule_t rule, const FillPaint& paint, const Ink& ink)
{
    if (path.empty() || !prepare_ink(cr, ink, paint.colour)) return;
    cairo_new_path(cr);
    path.replay(cr);
    cairo_set_fill_rule(cr, rule);
    if (paint.kind == FillPaint::Kind::Solid) {
        fill_like_a_device(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, paint.line_width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    hatch_lines(cr, paint.angle, paint);
    if (paint.kind == FillPaint::Kind::CrossHatch) hatch_lines(cr, paint.angle + std::numbers::pi / 2, paint);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace trv8::preview
