#include "import/placement.h"

#include <algorithm>

namespace trv8::import {

namespace {

// A page whose width and height differ by less than this is square: it is never turned.
constexpr double square_tolerance_mm = 0.5;
// Marks this close outside the area (half a dot) still count as fitting.
constexpr double fit_tolerance_dots = 0.5;

bool is_landscape(double width, double height) { return width > height + square_tolerance_mm; }
bool is_portrait(double width, double height) { return height > width + square_tolerance_mm; }

bool turned(const Page_Box& box, const Window& window, const Placement_Options& options) {
    if (!options.rotate) return false;
    double area_width = window.width / window.dots_per_mm_x, area_height = window.height / window.dots_per_mm_y;
    return (is_landscape(box.width(), box.height()) && is_portrait(area_width, area_height)) ||
           (is_portrait(box.width(), box.height()) && is_landscape(area_width, area_height));
}

// The placement at `scale`, the page's centre on the area's centre.
Page_Placement centred(const Page_Box& box, const Window& window, double scale, bool rotated) {
    Page_Placement p;
    p.scale = scale;
    p.rotated = rotated;
    double kx = scale * window.dots_per_mm_x, ky = scale * window.dots_per_mm_y;
    double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    if (rotated) {  // a quarter turn counter-clockwise: the page's x runs up, its y to the right
        p.a = 0, p.b = ky, p.c = kx, p.d = 0;
        p.e = window.width / 2.0 - kx * cy;
        p.f = window.height / 2.0 - ky * cx;
    } else {
        p.a = kx, p.b = 0, p.c = 0, p.d = -ky;
        p.e = window.width / 2.0 - kx * cx;
        p.f = window.height / 2.0 + ky * cy;
    }
    return p;
}

double fill_scale(const Page_Box& box, const Window& window, bool rotated) {
    double w = rotated ? box.height() : box.width(), h = rotated ? box.width() : box.height();
    if (w <= 0 || h <= 0) return 1;
    return std::min(window.width / (w * window.dots_per_mm_x), window.height / (h * window.dots_per_mm_y));
}

bool inside_window(const Page_Box& ink, const Page_Placement& p, const Window& window) {
    for (double x : {ink.x0, ink.x1})
        for (double y : {ink.y0, ink.y1}) {
            double wx = p.a * x + p.c * y + p.e, wy = p.b * x + p.d * y + p.f;
            if (wx < -fit_tolerance_dots || wx > window.width + fit_tolerance_dots || wy < -fit_tolerance_dots ||
                wy > window.height + fit_tolerance_dots)
                return false;
        }
    return true;
}

}  // namespace

Page_Placement place_page(const Page_Geometry& page, const Window& window, const Placement_Options& options) {
    bool rotated = turned(page.box, window, options);
    double fill = fill_scale(page.box, window, rotated);
    if (options.fit) return centred(page.box, window, fill, rotated);
    Page_Placement actual = centred(page.box, window, 1, rotated);
    // Actual size whenever every mark lands on the area, even when the page's blank margins
    // do not: a sheet drawn for the paper keeps its scale.
    if (!page.ink || inside_window(*page.ink, actual, window) || fill >= 1) return actual;
    Page_Placement shrunk = centred(page.box, window, fill, rotated);
    shrunk.shrunk = true;
    return shrunk;
}

}  // namespace trv8::import
