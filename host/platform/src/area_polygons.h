#pragma once
// An area of rings (outer rings and holes, even-odd) as single polygons a driver takes.

#include <cstddef>
#include <optional>

#include "plane_geometry.h"

// Polygons of at most `max_points` points each whose even-odd fills together cover the area:
// the rings of one piece are joined by bridges that run there and back, so they cancel out
// under the even-odd rule; an area with too many points is cut into boxes until every piece
// fits. Nothing when the area cannot be cut small enough.
std::optional<std::vector<Plane_Path>> area_polygons(const Plane_Paths& rings, std::size_t max_points);
