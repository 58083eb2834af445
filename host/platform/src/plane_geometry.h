#pragma once
// Plane geometry of the standard vector routines: paths in device dots with sub-dot precision,
// and their conversion from and back to the points of the drawing actions.

#include <cstddef>
#include <vector>

#include "host/geometry.h"

struct Plane_Point {
    double x = 0, y = 0;
    friend bool operator==(const Plane_Point&, const Plane_Point&) = default;
};
using Plane_Path = std::vector<Plane_Point>;
using Plane_Paths = std::vector<Plane_Path>;
// The box from `low` to `high`.
struct Plane_Box {
    Plane_Point low, high;
};

Plane_Path plane_path(const HT_DCI_Point* points, int count);
Plane_Path plane_path(const HT_Point* points, int count);
// Rounded to the nearest dot (z 0).
std::vector<HT_DCI_Point> dci_points(const Plane_Path& path);
std::vector<HT_Point> dc_points(const Plane_Path& path);
