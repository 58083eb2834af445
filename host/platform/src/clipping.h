#pragma once
// Clipping of lines and areas by Clipper. Areas and clip contours are read by the even-odd
// rule, as the host's contours answer point_inside and as the plotter fills polygons.

#include "host/rendition.h"
#include "plane_geometry.h"

// The parts of the lines inside the clip contour. A line of one point, or of one point
// repeated, is a dot: kept as it is when inside.
Plane_Paths clip_lines(const Plane_Paths& lines, const HT_Contour_Set_Data& clip);
// The area of the rings inside the clip contour, as outer rings and holes.
Plane_Paths clip_area(const Plane_Paths& rings, const HT_Contour_Set_Data& clip);
// The area of the rings inside the box, as outer rings and holes.
Plane_Paths clip_area_to_box(const Plane_Paths& rings, Plane_Point low, Plane_Point high);
// The clip contour's rings.
Plane_Paths clip_rings(const HT_Contour_Set_Data& clip);
