/*
 * Converts the points of drawing actions to paths in double precision and back. Only x and y are
 * carried over: the way in drops z and the way out writes 0. A count of zero or less gives an
 * empty path.
 */
#include "plane_geometry.h"

#include <cmath>

Plane_Path plane_path(const HT_DCI_Point* points, int count) {
    Plane_Path path;
    for (int i = 0; i < count; ++i) path.push_back({static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
    return path;
}

Plane_Path plane_path(const HT_Point* points, int count) {
    Plane_Path path;
    for (int i = 0; i < count; ++i) path.push_back({points[i].x, points[i].y});
    return path;
}

std::vector<HT_DCI_Point> dci_points(const Plane_Path& path) {
    std::vector<HT_DCI_Point> points;
    points.reserve(path.size());
    // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    for (const Plane_Point& p : path)
        points.push_back({static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y)), 0});
    return points;
}

std::vector<HT_Point> dc_points(const Plane_Path& path) {
    std::vector<HT_Point> points;
    points.reserve(path.size());
    for (const Plane_Point& p : path) points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0});
    return points;
}
