// Polygon mode (PM) and its fill and edge (FP, EP), and rectangles (RA, RR, EA, ER).
#include <cmath>

#include "hpgl_interpreter.h"

namespace trv8::preview {

using decoder::Piece;

void HpglInterpreter::polygon_mode(std::span<const double> v, const Piece&)
{
    const long mode = v.empty() ? 0 : std::lround(v[0]);
    if (mode == 0) {
        // The pen position is the polygon's first point.
        polygon_ = Polygon{};
        polygon_->start = page_.pen;
        polygon_->path.move_to(page_.pen);
        return;
    }
    if (!in_polygon_mode()) return;
    // With the pen up, the closing edge is a pen-up move: FP still fills the area (a fill closes
    // every outline), but EP leaves it out. Plotting programs edge open paths this way.
    if (pen_down_) polygon_->path.close();
    polygon_->needs_start = true;
    if (mode == 2) {
        // Leaving polygon mode brings the pen back to the polygon's first point.
        polygon_->recording = false;
        page_.pen = polygon_->start;
    }
}

void HpglInterpreter::fill_polygon(std::span<const double> v, const Piece&)
{
    if (!polygon_) return;
    const bool winding = !v.empty() && std::lround(v[0]) == 1;
    fill(polygon_->path, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

void HpglInterpreter::edge_polygon(std::span<const double>, const Piece&)
{
    if (!polygon_) return;
    stroke(polygon_->path);
}

void HpglInterpreter::rectangle(Point far_corner, bool filled)
{
    const Point a = page_.frame.to_user(page_.pen);
    const Point b = far_corner;
    Path path;
    path.move_to(page_.frame.to_sheet(a));
    path.line_to(page_.frame.to_sheet({b.x, a.y}));
    path.line_to(page_.frame.to_sheet(b));
    path.line_to(page_.frame.to_sheet({a.x, b.y}));
    path.close();
    if (filled)
        fill(path, CAIRO_FILL_RULE_EVEN_ODD);
    else
        stroke(path);
}

void HpglInterpreter::fill_rectangle_absolute(std::span<const double> v, const Piece&)
{
    if (v.size() >= 2) rectangle({v[0], v[1]}, true);
}

void HpglInterpreter::fill_rectangle_relative(std::span<const double> v, const Piece&)
{
    if (v.size() < 2) return;
    const Point at = page_.frame.to_user(page_.pen);
    rectangle({at.x + v[0], at.y + v[1]}, true);
}

void HpglInterpreter::edge_rectangle_absolute(std::span<const double> v, const Piece&)
{
    if (v.size() >= 2) rectangle({v[0], v[1]}, false);
}

void HpglInterpreter::edge_rectangle_relative(std::span<const double> v, const Piece&)
{
    if (v.size() < 2) return;
    const Point at = page_.frame.to_user(page_.pen);
    rectangle({at.x + v[0], at.y + v[1]}, false);
}

}  // namespace trv8::preview
