#pragma once
// Elliptical arcs as polylines.

#include "plane_geometry.h"

// The arc of the ellipse with the given centre and radii, turned by `rotation`, from parameter
// angle `start` to `end` (radians, counter-clockwise; a negative sweep runs clockwise), as a
// polyline whose chords stay within half a dot of the curve. A sweep of a full turn or more
// gives the closed ellipse.
Plane_Path flatten_elliptical_arc(Plane_Point center, Plane_Point radii, double start, double end, double rotation);
