/*
 * Clips lines and areas against contours or a box by handing the work to Clipper. Points are
 * scaled to integers on the way in and back to dots on the way out, so results lie on a grid of
 * sixteenths. Areas share one closed-path intersection; lines go in as open paths, and lines that
 * are a single dot bypass Clipper altogether.
 */
#include "clipping.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

namespace cl = ClipperLib;

namespace {

// Clipper works on integers: sixteenths of a dot keep intersections near their true place.
constexpr double units_per_dot = 16.0;

// Rounds to the nearest unit: x = 2.03 gives 32.48, so 32, which comes back as 2.0.
cl::IntPoint to_clipper(Plane_Point p) {
    return {static_cast<cl::cInt>(std::llround(p.x * units_per_dot)), static_cast<cl::cInt>(std::llround(p.y * units_per_dot))};
}

cl::Path to_clipper(const Plane_Path& path) {
    cl::Path out;
    out.reserve(path.size());
    for (const Plane_Point& p : path) out.push_back(to_clipper(p));
    return out;
}

cl::Paths to_clipper(const Plane_Paths& paths) {
    cl::Paths out;
    for (const Plane_Path& path : paths) out.push_back(to_clipper(path));
    return out;
}

cl::Paths to_clipper(const HT_Contour_Set_Data& clip) {
    cl::Paths out;
    for (const HT_Contour_Set_Data::Contour& contour : clip.contours()) {
        cl::Path path;
        for (const HT_DCI_Point& p : contour) path.push_back(to_clipper(Plane_Point{double(p.x), double(p.y)}));
        out.push_back(std::move(path));
    }
    return out;
}

Plane_Paths from_clipper(const cl::Paths& paths) {
    Plane_Paths out;
    for (const cl::Path& path : paths) {
        Plane_Path plane;
        plane.reserve(path.size());
        for (const cl::IntPoint& p : path) plane.push_back({double(p.X) / units_per_dot, double(p.Y) / units_per_dot});
        out.push_back(std::move(plane));
    }
    return out;
}

// True for an empty line as well, so callers must rule that out before reading its front point.
bool is_dot(const Plane_Path& line) {
    return std::all_of(line.begin(), line.end(), [&](const Plane_Point& p) { return p == line.front(); });
}

// Tests the nearest whole dot, coarser than the sixteenths used for lines.
bool dot_inside(const Plane_Point& p, const HT_Contour_Set_Data& clip) {
    return clip.point_inside(static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y)));
}

// Both fills are even-odd, so the direction in which a ring runs does not matter.
Plane_Paths intersect_areas(const cl::Paths& subject, const cl::Paths& clip) {
    cl::Clipper clipper;
    clipper.AddPaths(subject, cl::ptSubject, true);
    clipper.AddPaths(clip, cl::ptClip, true);
    cl::Paths result;
    clipper.Execute(cl::ctIntersection, result, cl::pftEvenOdd, cl::pftEvenOdd);
    return from_clipper(result);
}

}  // namespace

Plane_Paths clip_lines(const Plane_Paths& lines, const HT_Contour_Set_Data& clip) {
    Plane_Paths inside;
    cl::Clipper clipper;
    bool any_line = false;
    for (const Plane_Path& line : lines) {
        if (line.empty()) continue;
        if (is_dot(line)) {
            if (dot_inside(line.front(), clip)) inside.push_back(line);
            continue;
        }
        // `|=` still calls AddPath once the flag is set, where `||` would skip the remaining
        // lines. AddPath answers false for a path it rejects.
        any_line |= clipper.AddPath(to_clipper(line), cl::ptSubject, false);
    }
    if (!any_line) return inside;
    clipper.AddPaths(to_clipper(clip), cl::ptClip, true);
    // Clipper gives open paths back only through a PolyTree; executing into plain Paths would
    // fail.
    cl::PolyTree tree;
    clipper.Execute(cl::ctIntersection, tree, cl::pftEvenOdd, cl::pftEvenOdd);
    cl::Paths open;
    cl::OpenPathsFromPolyTree(tree, open);
    // Pieces follow all the dots kept above, so the input order is not preserved.
    for (Plane_Path& piece : from_clipper(open)) inside.push_back(std::move(piece));
    return inside;
}

Plane_Paths clip_area(const Plane_Paths& rings, const HT_Contour_Set_Data& clip) {
    return intersect_areas(to_clipper(rings), to_clipper(clip));
}

Plane_Paths clip_area_to_box(const Plane_Paths& rings, Plane_Point low, Plane_Point high) {
    // The corners go round the box in turn; swapping two would make it cross itself.
    const cl::Path box = {to_clipper(low), to_clipper({high.x, low.y}), to_clipper(high), to_clipper({low.x, high.y})};
    return intersect_areas(to_clipper(rings), cl::Paths{box});
}

Plane_Paths clip_rings(const HT_Contour_Set_Data& clip) {
    Plane_Paths rings;
    for (const HT_Contour_Set_Data::Contour& contour : clip.contours())
        rings.push_back(plane_path(contour.data(), static_cast<int>(contour.size())));
    return rings;
}
