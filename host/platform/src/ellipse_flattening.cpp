#include "ellipse_flattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double tolerance = 0.5;  // dots between a chord and the curve
// A bound on the chords of one turn, for huge radii.
constexpr double max_steps_per_turn = 65536;

// The parameter step whose chords stay within the tolerance: the ellipse is its major circle
// squeezed along one axis, which brings no chord farther from the curve.
double parameter_step(double major_radius) {
    if (major_radius <= tolerance) return 2 * std::numbers::pi;
    return std::max(2 * std::acos(1 - tolerance / major_radius), 2 * std::numbers::pi / max_steps_per_turn);
}

}  // namespace

Plane_Path flatten_elliptical_arc(Plane_Point center, Plane_Point radii, double start, double end, double rotation) {
    const double full_turn = 2 * std::numbers::pi;
    double sweep = end - start;
    const bool closed = std::abs(sweep) >= full_turn;
    if (closed) sweep = std::copysign(full_turn, sweep);
    const double major = std::max(std::abs(radii.x), std::abs(radii.y));
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / parameter_step(major))));
    const double c = std::cos(rotation), s = std::sin(rotation);
    Plane_Path path;
    path.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = start + sweep * i / steps;
        const double x = radii.x * std::cos(t), y = radii.y * std::sin(t);
        path.push_back({center.x + x * c - y * s, center.y + x * s + y * c});
    }
    if (closed) path.back() = path.front();
    return path;
}
