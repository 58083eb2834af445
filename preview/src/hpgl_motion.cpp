// Pen motion (PU, PD, PA, PR, PE), arcs (AA, AR) and circles (CI).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "hpgl_interpreter.h"

namespace trv8::preview {

using decoder::PeItem;
using decoder::Piece;

namespace {

// A pen-down run this long is painted and a new one begun, so that memory stays bounded.
constexpr std::size_t kMaxRunOps = 100000;
// A polygon buffer holds no more points than this; the printer's own buffer is far smaller.
constexpr std::size_t kMaxPolygonOps = 1000000;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

}  // namespace

// Takes one straight step to a sheet position. In polygon mode it only records; otherwise a pen-up
// step ends the run and a pen-down step extends it. The pen ends at the target in every case.
void HpglInterpreter::move(Point sheet, bool down)
{
    if (in_polygon_mode()) {
        Polygon& p = *polygon_;
        // Kept because the pen is overwritten on the next line, while a new subpolygon may still
        // have to start from the old position.
        const Point from = page_.pen;
        page_.pen = sheet;
        // The pen has already moved, so relative moves after the limit still land in the right
        // place although their points are dropped.
        if (p.path.size() >= kMaxPolygonOps) {
            page_.log.note("a polygon of more than " + std::to_string(kMaxPolygonOps) + " points is cut short");
            return;
        }
        if (down) {
            if (p.needs_start) p.path.move_to(from);
            p.path.line_to(sheet);
        } else {
            // A pen-up move inside a polygon begins a new subpolygon at the target.
            p.path.move_to(sheet);
        }
        p.needs_start = false;
        return;
    }
    if (!down) {
        // Comes before the pen changes, because a pending dot is painted at the pen's present
        // position.
        flush();
        page_.pen = sheet;
        return;
    }
    // The run is opened only when something is drawn, starting from where the pen stands.
    if (run_.empty()) run_.move_to(page_.pen);
    run_.line_to(sheet);
    page_.pen = sheet;
    // The pen has moved on while down, so the line stands in for the dot.
    dot_pending_ = false;
    if (run_.size() >= kMaxRunOps) {
        flush();
        // The flush emptied the run; starting it again at the same point leaves no gap in the
        // line.
        run_.move_to(sheet);
    }
}

void HpglInterpreter::move_through(std::span<const double> v, bool relative, const std::string& mnemonic)
{
    if (v.size() % 2 != 0) page_.log.note(mnemonic + " with an odd number of coordinates: the last is ignored");
    // Stops before an unpaired value: five values give two moves and no values give none.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const Point value{v[i], v[i + 1]};
        // The pen is read afresh for each pair, so relative steps add up: from (0, 0),
        // "PR10,0,0,10" ends at (10, 10) in user units. The relative form converts a distance,
        // which leaves out the origin of the scaling.
        move(relative ? page_.pen + page_.frame.user_distance_to_sheet(value) : page_.frame.to_sheet(value), pen_down_);
    }
}

void HpglInterpreter::pen_up(std::span<const double> v, const Piece&)
{
    pen_down_ = false;
    // Needed even when PU has no coordinates, because then no move would end the run.
    flush();
    move_through(v, relative_, "PU");
}

void HpglInterpreter::pen_down(std::span<const double> v, const Piece&)
{
    // Lowering the pen marks a dot, unless it moves on to draw.
    if (!pen_down_ && !in_polygon_mode()) dot_pending_ = true;
    pen_down_ = true;
    move_through(v, relative_, "PD");
}

void HpglInterpreter::plot_absolute(std::span<const double> v, const Piece&)
{
    // The mode outlasts the command: coordinates of later PU and PD commands are absolute too,
    // until PR changes it.
    relative_ = false;
    move_through(v, false, "PA");
}

void HpglInterpreter::plot_relative(std::span<const double> v, const Piece&)
{
    relative_ = true;
    move_through(v, true, "PR");
}

void HpglInterpreter::polyline_encoded(std::span<const double>, const Piece& piece)
{
    if (!piece.pe) return;
    // Flags apply to the next pair only: '<' moves it with the pen up, '=' makes it absolute.
    long fraction_bits = 0;
    bool up_next = false;
    bool absolute_next = false;
    for (const PeItem& item : piece.pe->items) {
        switch (item.type) {
        case PeItem::Type::SevenBit: break;
        case PeItem::Type::SelectPen:
            // PE is one of the commands that execute does not flush for, so the line drawn so far
            // must be painted here before the pen changes.
            flush();
            pen_ = pens_.pen(item.a);
            break;
        // The setting holds for all later pairs of this command. The limit keeps the exponent
        // small enough for the cast to int below.
        case PeItem::Type::FractionBits: fraction_bits = std::clamp(item.a, -62L, 62L); break;
        case PeItem::Type::PenUp: up_next = true; break;
        case PeItem::Type::Absolute: absolute_next = true; break;
        case PeItem::Type::Pair: {
            // Scales by a power of two: with 2 fraction bits the encoded 13 becomes 3.25, and with
            // -2 it becomes 52.
            const Point value{std::ldexp(static_cast<double>(item.a), static_cast<int>(-fraction_bits)),
                              std::ldexp(static_cast<double>(item.b), static_cast<int>(-fraction_bits))};
            const Point target =
                absolute_next ? page_.frame.to_sheet(value) : page_.pen + page_.frame.user_distance_to_sheet(value);
            // The last pair decides how the pen is left, so PE can end with the pen up or down
            // whatever it was before.
            pen_down_ = !up_next;
            move(target, pen_down_);
            up_next = false;
            absolute_next = false;
            break;
        }
        }
    }
}

void HpglInterpreter::circle(std::span<const double> v, const Piece&)
{
    if (v.empty()) return;
    const cairo_matrix_t m = page_.frame.user_to_sheet();
    // The centre is found by mapping the pen back to user units, which a frame without an inverse
    // cannot do.
    if (!invertible(m)) return;
    const Point centre = page_.frame.to_user(page_.pen);
    // A negative radius starts the circle at 180 degrees; it is the same circle.
    const double radius = std::fabs(v[0]);
    const double from = v[0] < 0 ? std::numbers::pi : 0;
    // The circle is built in user units and then mapped, so unequal scaling of the two axes turns
    // it into an ellipse. The pen stays at the centre, and its up or down state does not matter.
    const Point begin = page_.frame.to_sheet({centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)});
    if (in_polygon_mode()) {
        polygon_->path.move_to(begin);
        polygon_->path.arc(centre, radius, from, from + 2 * std::numbers::pi, m);
        polygon_->path.close();
        // The circle is a closed subpolygon of its own; a line drawn afterwards has to start again
        // from the pen.
        polygon_->needs_start = true;
        return;
    }
    Path path;
    path.move_to(begin);
    path.arc(centre, radius, from, from + 2 * std::numbers::pi, m);
    path.close();
    stroke(path);
}

void HpglInterpreter::arc(Point centre, double sweep_degrees)
{
    const cairo_matrix_t m = page_.frame.user_to_sheet();
    if (!invertible(m)) return;
    const Point from_user = page_.frame.to_user(page_.pen);
    const double radius = std::hypot(from_user.x - centre.x, from_user.y - centre.y);
    // With the pen on the centre there is no start angle and nothing to sweep.
    if (radius == 0) return;
    const double from = std::atan2(from_user.y - centre.y, from_user.x - centre.x);
    // With the pen at (10, 0), the centre at (0, 0) and a sweep of 90, the radius is 10, the angle
    // runs from 0 to a quarter turn, and the end is (0, 10).
    const double to = from + radians(sweep_degrees);
    const Point end = page_.frame.to_sheet({centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)});
    if (pen_down_) {
        if (in_polygon_mode()) {
            if (polygon_->needs_start) polygon_->path.move_to(page_.pen);
            polygon_->path.arc(centre, radius, from, to, m);
            polygon_->needs_start = false;
        } else {
            if (run_.empty()) run_.move_to(page_.pen);
            run_.arc(centre, radius, from, to, m);
            dot_pending_ = false;
        }
        // Set directly, because the arc is already recorded; going through move would add a
        // straight line to the same point.
        page_.pen = end;
    } else {
        // With the pen up only the end point counts, and move takes care of the flush or of the
        // new subpolygon.
        move(end, false);
    }
}

void HpglInterpreter::arc_absolute(std::span<const double> v, const Piece&)
{
    if (v.size() < 3) return;
    arc({v[0], v[1]}, v[2]);
}

void HpglInterpreter::arc_relative(std::span<const double> v, const Piece&)
{
    if (v.size() < 3) return;
    // The offsets are added in user units, the same units in which arc expects its centre.
    const Point at = page_.frame.to_user(page_.pen);
    arc({at.x + v[0], at.y + v[1]}, v[2]);
}

}  // namespace trv8::preview
