// Wedges: filled (WG) and edged (EW) sectors of the circle around the pen.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "hpgl_interpreter.h"

namespace trv8::preview {

using decoder::Piece;

std::optional<Path> HpglInterpreter::wedge_path(std::span<const double> v) const
{
    if (v.size() < 3 || v[0] == 0) return std::nullopt;
    const cairo_matrix_t m = page_.frame.user_to_sheet();
    if (!invertible(m)) return std::nullopt;
    const Point centre = page_.frame.to_user(page_.pen);
    // A negative radius turns the start half a turn; a sweep beyond a turn is a whole circle.
    const double radius = std::fabs(v[0]);
    const double start = (v[1] + (v[0] < 0 ? 180 : 0)) * std::numbers::pi / 180;
    const double sweep = std::clamp(v[2], -360.0, 360.0) * std::numbers::pi / 180;
    const Point begin{centre.x + radius * std::cos(start), centre.y + radius * std::sin(start)};
    Path path;
    const bool whole = std::fabs(sweep) >= 2 * std::numbers::pi;
    if (whole) {
        path.move_to(page_.frame.to_sheet(begin));
    } else {
        path.move_to(page_.pen);
        path.line_to(page_.frame.to_sheet(begin));
    }
    path.arc(centre, radius, start, start + sweep, m);
    path.close();
    return path;
}

void HpglInterpreter::fill_wedge(std::span<const double> v, const Piece& piece)
{
    if (const auto path = wedge_path(v))
        fill(*path, CAIRO_FILL_RULE_EVEN_ODD);
    else
        page_.log.note("WG" + piece.param_text() + ": no wedge; ignored");
}

void HpglInterpreter::edge_wedge(std::span<const double> v, const Piece& piece)
{
    if (const auto path = wedge_path(v))
        stroke(*path);
    else
        page_.log.note("EW" + piece.param_text() + ": no wedge; ignored");
}

}  // namespace trv8::preview
