#pragma once
// What the standard routines hand back to the renderer's actions.

#include "host/renderer.h"
#include "plane_geometry.h"

#include <cstddef>
#include <optional>

// The most points of a polygon handed back: what the driver draws itself.
constexpr std::size_t max_polygon_points = 1024;

// The rendition of handed-back primitives: no clip contour and a solid line pattern, so that
// a driver can draw them.
HT_Rendition simplified(const HT_Rendition& rendition);

// Each line to the polyline action; a line of one point as that point twice, a dot.
void hand_back_lines(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Paths& lines);

// The renderer's window (its extents, first to last dot); none for a renderer without one.
std::optional<HT_Int_Rectangle> renderer_window(const HT_Renderer_Data& renderer);
