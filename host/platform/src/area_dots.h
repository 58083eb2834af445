#pragma once
// The dots an area (even-odd) covers, as boxes of whole dots.

#include <cstdint>
#include <functional>

#include "plane_geometry.h"

// Dots x0 <= i < x1, y0 <= j < y1; dot (i, j) is the square from (i, j) to (i + 1, j + 1).
struct Dot_Range {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Hands `emit` boxes of whole dots, none overlapping, that together are the dots of `range`
// whose centres lie inside the rings by the even-odd rule (and inside `clip` too, read alike,
// when there is one), as a plotter filling the area at its resolution paints them. Each dot row is found from the edges that cross its centre
// line, so the cost is the points plus the rows each edge crosses, whatever the crossings of
// the edges among themselves; a row the same as the one below it lengthens that row's boxes.
// Answers false when `cancelled` answered true (asked before each row).
bool area_dot_boxes(const Plane_Paths& rings, const Plane_Paths* clip, const Dot_Range& range,
                    const std::function<bool()>& cancelled, const std::function<void(const Plane_Box&)>& emit);

// At most the points the dots of `range` take as boxes side by side in combs, four a box: two
// for each crossing of an edge with a row's centre line, and no more than two a dot. Costs the
// points plus the rows. SIZE_MAX for a range more than 4 194 304 dots across or down, too large
// to take row by row.
std::size_t dot_points_bound(const Plane_Paths& rings, const Dot_Range& range);
