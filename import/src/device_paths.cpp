/*
 * Flattens a MuPDF path into subpaths of straight lines in window dots, and works out bounds.
 * device_paths gives fz_walk_path a table of callbacks and a Walk that collects the points;
 * drawing callbacks extend the last subpath or start a new one. Walk keeps the current point in
 * path space while the stored points are in dots, and counts points against a budget so that a
 * huge path stops growing and the call answers false.
 */
#include "device_paths.h"

#include <algorithm>
#include <cmath>

namespace trv8::import {

namespace {

double in_range(double v) { return v == v ? std::clamp(v, -max_coordinate, max_coordinate) : 0; }

// Called back from MuPDF's C code, so it never throws: past its budget it only notes the
// overflow and takes no more points.
struct Walk {
    fz_matrix ctm;
    std::size_t budget;
    Dot_Paths paths;
    Dot_Point current;  // in path space, as the walker reports it
    std::size_t points = 0;
    bool overflow = false;

    Dot_Point dots(float x, float y) const {
        fz_point p = fz_transform_point_xy(x, y, ctm);
        return {in_range(p.x), in_range(p.y)};
    }
    bool full() {
        // Once set, overflow stays set and later segments are dropped. Reaching the budget exactly
        // is allowed; only the attempt to go on counts as overflow.
        overflow = overflow || points >= budget;
        return overflow;
    }
    std::vector<Dot_Point>& open_points() {
        // After a close, drawing may go on without a move, so a new subpath opens at the current
        // point.
        if (paths.empty() || paths.back().closed) paths.push_back({{dots(float(current.x), float(current.y))}, false});
        return paths.back().points;
    }
    void move_to(float x, float y) {
        current = {x, y};
        if (full()) return;
        ++points;
        paths.push_back({{dots(x, y)}, false});
    }
    void line_to(float x, float y) {
        if (full()) return;
        // Must come before current changes, since a new subpath would start there.
        std::vector<Dot_Point>& line = open_points();
        current = {x, y};
        ++points;
        line.push_back(dots(x, y));
    }
    // A cubic in device space, cut into chords by Wang's bound on its second differences.
    void curve_to(Dot_Point p1, Dot_Point p2, Dot_Point p3) {
        if (full()) return;
        std::vector<Dot_Point>& line = open_points();
        // A copy, because push_back may move the points.
        Dot_Point p0 = line.back();
        double ddx = std::max(std::abs(p0.x - 2 * p1.x + p2.x), std::abs(p1.x - 2 * p2.x + p3.x));
        double ddy = std::max(std::abs(p0.y - 2 * p1.y + p2.y), std::abs(p1.y - 2 * p2.y + p3.y));
        double dd = std::hypot(ddx, ddy);
        // For a cubic the bound is n = sqrt(6/8 * dd / flatness): a ratio dd / flatness_dots of 12
        // gives sqrt(9), so 3 chords. A curve with a dd of 0 still gets one chord.
        int n = static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * dd / flatness_dots)), 1.0, 10000.0));
        // i <= n is tested first, so a curve whose last chord uses up the budget is not an
        // overflow. At i = n, t is 1 and the point is exactly p3.
        for (int i = 1; i <= n && !full(); ++i) {
            double t = double(i) / n, u = 1 - t;
            double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            ++points;
            line.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
        }
    }
    void close() {
        if (paths.empty() || paths.back().closed || paths.back().points.empty()) return;
        Dot_Path& path = paths.back();
        if (path.points.size() > 1) {
            Dot_Point first = path.points.front(), last = path.points.back();
            if (first.x == last.x && first.y == last.y) path.points.pop_back();
        }
        path.closed = true;
        // A path continues from the closed subpath's start.
        fz_matrix inverse = fz_invert_matrix(ctm);
        // The stored start is in dots, so it goes back through the inverse to become a current
        // point in path space.
        fz_point start = fz_transform_point_xy(float(path.points.front().x), float(path.points.front().y), inverse);
        current = {start.x, start.y};
    }

    static Walk& of(void* arg) { return *static_cast<Walk*>(arg); }
};

// The null entries are optional callbacks; MuPDF reports those segments through the move, line,
// curve and close callbacks instead.
const fz_path_walker walker = {
    [](fz_context*, void* arg, float x, float y) { Walk::of(arg).move_to(x, y); },
    [](fz_context*, void* arg, float x, float y) { Walk::of(arg).line_to(x, y); },
    [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
        Walk& w = Walk::of(arg);
        w.curve_to(w.dots(x1, y1), w.dots(x2, y2), w.dots(x3, y3));
        w.current = {x3, y3};
    },
    [](fz_context*, void* arg) { Walk::of(arg).close(); },
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

bool device_paths(fz_context* ctx, const fz_path* path, fz_matrix ctm, std::size_t max_points, Dot_Paths& out) {
    Walk walk{ctm, max_points, {}, {}};
    fz_walk_path(ctx, path, &walker, &walk);
    // On overflow out still receives the points taken so far, so the caller must look at the
    // result.
    out = std::move(walk.paths);
    return !walk.overflow;
}

void Dot_Bounds::add(Dot_Point p) {
    // The corners of an empty box are not real points, so the first point replaces them instead of
    // being merged.
    if (empty()) {
        *this = {p.x, p.y, p.x, p.y};
        return;
    }
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

void Dot_Bounds::add(const Dot_Bounds& b) {
    if (b.empty()) return;
    add(Dot_Point{b.x0, b.y0});
    add(Dot_Point{b.x1, b.y1});
}

Dot_Bounds Dot_Bounds::intersection(const Dot_Bounds& b) const {
    if (!overlaps(b)) return {};
    return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
}

Dot_Bounds bounds_of(const Dot_Paths& paths) {
    Dot_Bounds b;
    for (const Dot_Path& path : paths)
        for (Dot_Point p : path.points) b.add(p);
    return b;
}

Dot_Bounds bounds_of(fz_rect rect) {
    if (fz_is_empty_rect(rect)) return {};
    return {rect.x0, rect.y0, rect.x1, rect.y1};
}

}  // namespace trv8::import
