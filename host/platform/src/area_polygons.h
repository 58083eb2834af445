#pragma once
// An area of rings (outer rings and holes, even-odd) as single polygons a driver takes.

#include <cstddef>
#include <functional>

#include "area_dots.h"
#include "plane_geometry.h"

// Hands `emit` polygons of at most `max_points` points each whose even-odd fills together cover
// the area: the rings of one piece are joined by bridges that run there and back, so they
// cancel out under the even-odd rule; an area with too many points is cut into boxes until every
// piece fits. The rings are cut as they are, crossing themselves or not: clipping a ring to a
// box keeps its even-odd fill inside the box, so self-intersections are never resolved and a
// piece costs time in proportion to its points. A box of a dot that still holds too many points
// is filled as a whole when its centre is inside.
//
// Where the edges cross each other so often that the pieces would grow faster than the points
// (every edge of a star crosses most others), cutting gives up within a budget and starts again
// within `window` when there is one, halving at whole dots: a box whose dots take fewer points
// than cutting its rings would is handed on as the dots it covers (a dot is in when its centre
// is inside by the even-odd rule, as a plotter paints the area at its resolution), in boxes of
// whole dots joined into pieces. What is handed on is then bounded by the dots, not by the
// crossings. Stops once `cancelled` answers true (asked before each piece, cut and dot row).
void area_polygons(const Plane_Paths& rings, std::size_t max_points, const Dot_Range* window,
                   const std::function<bool()>& cancelled, const std::function<void(const Plane_Path&)>& emit);

// Whether the cutting above gives up on the rings (or the job is cancelled meanwhile): their
// edges cross each other too often for resolving them, by cutting or otherwise.
bool cutting_gives_up(const Plane_Paths& rings, std::size_t max_points, const std::function<bool()>& cancelled);

// The dots inside both the rings and `clip` (each by the even-odd rule), within `window` when
// there is one, handed on as area_polygons hands dots on: the clipped area of rings whose
// crossings are too many to resolve, at a cost of the points plus the rows each edge spans.
void clipped_area_dots(const Plane_Paths& rings, const Plane_Paths& clip, std::size_t max_points, const Dot_Range* window,
                       const std::function<bool()>& cancelled, const std::function<void(const Plane_Path&)>& emit);

// The rings clipped to `box`, one side at a time as the cutting clips them: self-intersections
// are kept, and so is the even-odd fill within the box, at a cost of the points.
Plane_Paths area_within(const Plane_Paths& rings, const Plane_Box& box);
