#include "hatch_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

struct Turn {
    double c, s;
    Plane_Point apply(Plane_Point p) const { return {p.x * c - p.y * s, p.x * s + p.y * c}; }
};

// Where the line at height y crosses the edges of the rings, left to right. An edge counts
// when it has one end above y and the other at or below, so that a vertex on the line is
// crossed once.
std::vector<double> crossings(const Plane_Paths& rings, double y) {
    std::vector<double> xs;
    for (const Plane_Path& ring : rings) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Plane_Point& a = ring[i];
            const Plane_Point& b = ring[j];
            if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

}  // namespace

Plane_Paths hatch_lines(const Plane_Paths& rings, double angle_degrees, double step) {
    const double angle = angle_degrees * std::numbers::pi / 180;
    const Turn to_lines{std::cos(-angle), std::sin(-angle)}, back{std::cos(angle), std::sin(angle)};
    Plane_Paths turned;
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const Plane_Path& ring : rings) {
        if (ring.size() < 3) continue;
        Plane_Path t;
        for (const Plane_Point& p : ring) {
            t.push_back(to_lines.apply(p));
            low = std::min(low, t.back().y), high = std::max(high, t.back().y);
        }
        turned.push_back(std::move(t));
    }
    Plane_Paths lines;
    if (turned.empty() || !(step > 0)) return lines;
    for (double k = std::ceil(low / step); k * step <= high; ++k) {
        const double y = k * step;
        const std::vector<double> xs = crossings(turned, y);
        // Inside from each odd crossing to the next; pieces that touch (at a bridge that runs
        // there and back) are one line.
        std::vector<std::pair<double, double>> inside;
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            if (!inside.empty() && xs[i] <= inside.back().second) inside.back().second = xs[i + 1];
            else inside.emplace_back(xs[i], xs[i + 1]);
        }
        for (auto [from, to] : inside)
            if (to > from) lines.push_back({back.apply({from, y}), back.apply({to, y})});
    }
    return lines;
}
