#include "area_polygons.h"

#include <algorithm>
#include <limits>

#include "clipping.h"

namespace {

// Halving a box this often leaves pieces far below a dot: an area still too large then
// cannot be cut by boxes.
constexpr int max_cuts = 48;

std::size_t joined_size(const Plane_Paths& rings) {
    std::size_t size = 0, used = 0;
    for (const Plane_Path& ring : rings) {
        if (ring.size() < 3) continue;
        size += ring.size() + (used++ == 0 ? 0 : 2);
    }
    return used > 1 ? size + 1 : size;
}

// The first ring as it is, closed back to its start when more follow; every further ring
// entered from that start, walked round to its own start and left back to the first start.
Plane_Path joined(const Plane_Paths& rings) {
    Plane_Path polygon;
    int used = 0;
    for (const Plane_Path& ring : rings) {
        if (ring.size() < 3) continue;
        if (used++ > 0) polygon.push_back(polygon.front());
        polygon.insert(polygon.end(), ring.begin(), ring.end());
        if (used > 1) polygon.push_back(ring.front());
    }
    if (used > 1) polygon.push_back(polygon.front());
    return polygon;
}

struct Box {
    Plane_Point low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Plane_Point high{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
};

Box bounds(const Plane_Paths& rings) {
    Box box;
    for (const Plane_Path& ring : rings)
        for (const Plane_Point& p : ring) {
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
        }
    return box;
}

bool split(const Plane_Paths& rings, std::size_t max_points, int cuts_left, std::vector<Plane_Path>& out) {
    if (joined_size(rings) == 0) return true;
    if (joined_size(rings) <= max_points) {
        out.push_back(joined(rings));
        return true;
    }
    if (cuts_left == 0) return false;
    // Halve across the longer side; each half gets about half the points.
    const Box box = bounds(rings);
    Plane_Point first_high = box.high, second_low = box.low;
    if (box.high.x - box.low.x >= box.high.y - box.low.y) first_high.x = second_low.x = (box.low.x + box.high.x) / 2;
    else first_high.y = second_low.y = (box.low.y + box.high.y) / 2;
    return split(clip_area_to_box(rings, box.low, first_high), max_points, cuts_left - 1, out) &&
           split(clip_area_to_box(rings, second_low, box.high), max_points, cuts_left - 1, out);
}

}  // namespace

std::optional<std::vector<Plane_Path>> area_polygons(const Plane_Paths& rings, std::size_t max_points) {
    std::vector<Plane_Path> polygons;
    if (!split(rings, max_points, max_cuts, polygons)) return std::nullopt;
    return polygons;
}
