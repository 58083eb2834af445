#pragma once
// MuPDF paths as lists of points in window dots: curves flattened, subpaths kept apart.

#include <mupdf/fitz.h>

#include <cstddef>
#include <vector>

namespace trv8::import {

struct Dot_Point {
    double x = 0, y = 0;
};

struct Dot_Path {
    std::vector<Dot_Point> points;
    bool closed = false;
};
using Dot_Paths = std::vector<Dot_Path>;

// Curves are flattened until no chord is further than this from its curve.
inline constexpr double flatness_dots = 0.25;

// Points lie within the drawing's coordinate range; one beyond it is moved onto its edge (and
// one that is not a number to 0), so every point rounds to an integer and Clipper takes it.
inline constexpr double max_coordinate = 1e9;

// The subpaths of `path` under `ctm`; a closed subpath does not repeat its first point.
// Subpaths of a single point are kept (a dot, drawn by round caps). With more than
// `max_points` points, answers false and what it had made by then.
bool device_paths(fz_context* ctx, const fz_path* path, fz_matrix ctm, std::size_t max_points, Dot_Paths& out);

// The bounds of the points, as [x0, y0, x1, y1].
struct Dot_Bounds {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    void add(Dot_Point p);
    void add(const Dot_Bounds& b);
    Dot_Bounds expanded(double by) const { return empty() ? *this : Dot_Bounds{x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool overlaps(const Dot_Bounds& b) const { return !empty() && !b.empty() && x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
    bool contains(const Dot_Bounds& b) const { return !empty() && b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
    Dot_Bounds intersection(const Dot_Bounds& b) const;
};
Dot_Bounds bounds_of(const Dot_Paths& paths);
Dot_Bounds bounds_of(fz_rect rect);

}  // namespace trv8::import
