#pragma once
// Areas in whole window dots, by Clipper: the plotter fills and the host clips by the even-odd
// rule, so every area handed on is one whose even-odd reading is the area meant.

#include <polyclipping/clipper.hpp>

#include "device_paths.h"

namespace trv8::import {

using Area = ClipperLib::Paths;  // rings, read by the even-odd rule

// The rings of the subpaths, every subpath closed; rings of fewer than three points are left out.
Area rings_of(const Dot_Paths& paths);
// The area the rings cover under the non-zero winding rule, as an even-odd area.
Area nonzero_as_even_odd(const Area& rings);
// The union of even-odd areas.
Area united(const Area& a, const Area& b);
// Where both areas are.
Area intersected(const Area& a, const Area& b);
// The area a stroke of `width` dots covers along the subpaths.
Area stroke_outline(const Dot_Paths& paths, double width, bool round);
// An axis-aligned box as an area.
Area box_area(const Dot_Bounds& box);

Dot_Bounds bounds_of(const Area& area);
// Whether the area is exactly one axis-aligned box (then clipping to it can use the bounds).
bool is_box(const Area& area);

}  // namespace trv8::import
