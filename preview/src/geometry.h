// Points, units and affine helpers shared by the renderer.
#pragma once

#include <cairo.h>

namespace trv8::preview {

// Plotter units: 1/1016 inch, 40 to the millimetre.
inline constexpr double kPlotterUnitsPerInch = 1016;
inline constexpr double kPlotterUnitsPerMm = 40;
// RTL sizes are given in decipoints, 720 to the inch.
inline constexpr double kPlotterUnitsPerDecipoint = kPlotterUnitsPerInch / 720;

struct Point {
    double x = 0;
    double y = 0;
};

inline Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, double k)
{
    return {a.x * k, a.y * k};
}

inline Point apply(const cairo_matrix_t& m, Point p)
{
    cairo_matrix_transform_point(&m, &p.x, &p.y);
    return p;
}

inline Point apply_to_distance(const cairo_matrix_t& m, Point d)
{
    cairo_matrix_transform_distance(&m, &d.x, &d.y);
    return d;
}

inline bool invertible(const cairo_matrix_t& m)
{
    cairo_matrix_t copy = m;
    return cairo_matrix_invert(&copy) == CAIRO_STATUS_SUCCESS;
}

// Axis-aligned rectangle in sheet coordinates.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

}  // namespace trv8::preview
