#pragma once
// Hatching: parallel lines across an area.

#include "plane_geometry.h"

// The pieces of parallel lines inside the area of the rings (even-odd), at `angle_degrees`
// counter-clockwise from the x axis and `step` dots apart. The lines lie at whole multiples
// of the step from the origin, so that hatching of neighbouring areas meets.
Plane_Paths hatch_lines(const Plane_Paths& rings, double angle_degrees, double step);
