/*
 * Turns paths in fractional dots into rings of whole dots and combines them with Clipper. rings_of
 * rounds and closes the subpaths; rings meant by the non-zero rule must then pass through
 * nonzero_as_even_odd, because united and intersected read both operands even-odd. stroke_outline
 * works from the paths directly, and box_area, bounds_of and is_box link areas with plain bounds.
 */
#include "area_rules.h"

#include <algorithm>
#include <cmath>

namespace trv8::import {

namespace {

ClipperLib::IntPoint rounded(Dot_Point p) { return {std::llround(p.x), std::llround(p.y)}; }

ClipperLib::Path rounded_path(const Dot_Path& path) {
    ClipperLib::Path out;
    out.reserve(path.points.size());
    for (Dot_Point p : path.points) {
        ClipperLib::IntPoint q = rounded(p);
        // Neighbouring points that fall on the same dot are merged: with equal y, an x of 10.2 and
        // one of 10.4 both round to 10.
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    }
    return out;
}

Area clipped(const Area& a, const Area& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    Area out;
    clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

}  // namespace

Area rings_of(const Dot_Paths& paths) {
    Area rings;
    for (const Dot_Path& path : paths) {
        ClipperLib::Path ring = rounded_path(path);
        // Clipper closes rings by itself, so a square given as five points, the last on the first,
        // is kept as four.
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return rings;
}

// A union under the non-zero rule gives rings that do not overlap, which fill the same area
// even-odd. Not SimplifyPolygons: its strictly simple output costs time quadratic in the
// points, which a hostile outline turns into minutes.
Area nonzero_as_even_odd(const Area& rings) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(rings, ClipperLib::ptSubject, true);
    Area out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

Area united(const Area& a, const Area& b) { return clipped(a, b, ClipperLib::ctUnion); }
Area intersected(const Area& a, const Area& b) { return clipped(a, b, ClipperLib::ctIntersection); }

Area stroke_outline(const Dot_Paths& paths, double width, bool round) {
    ClipperLib::ClipperOffset offset;
    for (const Dot_Path& path : paths) {
        ClipperLib::Path line = rounded_path(path);
        if (line.empty()) continue;
        ClipperLib::JoinType join = round ? ClipperLib::jtRound : ClipperLib::jtMiter;
        if (path.closed) offset.AddPath(line, join, ClipperLib::etClosedLine);
        else offset.AddPath(line, join, round ? ClipperLib::etOpenRound : ClipperLib::etOpenButt);
    }
    Area out;
    // The offset goes to each side of the line, hence half the width. Widths below 1 count as 1,
    // so a width of 0 still gives a line one dot wide.
    offset.Execute(out, std::max(width, 1.0) / 2);
    return out;
}

Area box_area(const Dot_Bounds& box) {
    if (box.empty()) return {};
    // NaN fails v == v and becomes 0. The clamp comes before llround, whose result is unspecified
    // for a value beyond its range.
    auto whole = [](double v) { return std::llround(v == v ? std::clamp(v, -max_coordinate, max_coordinate) : 0.0); };
    auto x0 = whole(box.x0), y0 = whole(box.y0), x1 = whole(box.x1), y1 = whole(box.y1);
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

Dot_Bounds bounds_of(const Area& area) {
    Dot_Bounds b;
    for (const ClipperLib::Path& ring : area)
        for (const ClipperLib::IntPoint& p : ring) b.add(Dot_Point{double(p.X), double(p.Y)});
    return b;
}

bool is_box(const Area& area) {
    if (area.size() != 1 || area[0].size() != 4) return false;
    const ClipperLib::Path& r = area[0];
    // Each side, the closing one included, must keep its X or its Y. With corners (0,0), (10,0),
    // (9,5), (0,5) the second side changes both, so that is no box.
    for (int i = 0; i < 4; ++i) {
        const ClipperLib::IntPoint &p = r[i], &q = r[(i + 1) % 4];
        if (p.X != q.X && p.Y != q.Y) return false;
    }
    return true;
}

}  // namespace trv8::import
