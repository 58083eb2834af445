// The standard hatching fill: an area drawn as parallel solid lines.
#include <functional>
#include <optional>
#include <vector>

#include "host/fill_patterns.h"
#include "host/standard_draw.h"

#include "area_polygons.h"
#include "clipping.h"
#include "handing_back.h"
#include "hatch_lines.h"

namespace {

// The angles of the lines for a fill pattern: a hatch pattern's own, else along the longer side.
std::vector<double> line_angles(std::int32_t pattern, bool wide, bool cross) {
    std::vector<double> angles;
    switch (pattern) {
        case HT_FILL_CROSSHATCH: angles = {0, 90}; break;
        case HT_FILL_DIAGONAL_CROSSHATCH: angles = {45, 135}; break;
        case HT_FILL_HATCH_0: angles = {0}; break;
        case HT_FILL_HATCH_45: angles = {45}; break;
        case HT_FILL_HATCH_135: angles = {135}; break;
        case HT_FILL_HATCH_90: angles = {90}; break;
        default: angles = {wide ? 0.0 : 90.0}; break;
    }
    if (cross && angles.size() == 1) angles.push_back(angles.front() + 90);
    return angles;
}

// The part of the area on the renderer's window: lines are made only where they can be drawn,
// however far the area's points reach (an area over the whole coordinate range would
// otherwise get lines a billion dots long, a million of them). A renderer without a window
// gets the area whole.
Plane_Paths inside_window(const HT_Renderer_Data& renderer, const Plane_Paths& area) {
    const std::optional<HT_Int_Rectangle> window = renderer_window(renderer);
    if (!window) return area;
    return clip_area_to_box(area, {double(window->x_min), double(window->y_min)},
                            {double(window->x_max), double(window->y_max)});
}

// The hatch lines of an area whose edges cross each other too often for Clipper (its time grows
// with the crossings and it cannot be stopped): the area is clipped to the window keeping its
// crossings, which the hatching reads by the even-odd rule as they are, and the lines, not the
// area, are clipped to the clip contour.
Plane_Paths crowded_hatch_lines(const HT_Renderer_Data& renderer, const Plane_Paths& polygon,
                                const HT_Contour_Set_Data* clip, const std::vector<double>& angles, double spacing) {
    Plane_Paths area = polygon;
    if (const std::optional<HT_Int_Rectangle> window = renderer_window(renderer))
        area = area_within(polygon, {{double(window->x_min), double(window->y_min)}, {double(window->x_max), double(window->y_max)}});
    Plane_Paths lines;
    for (double angle : angles)
        for (Plane_Path& line : hatch_lines(area, angle, spacing)) lines.push_back(std::move(line));
    return clip ? clip_lines(lines, *clip) : lines;
}

}  // namespace

void HD_Fill_2DI_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                         const HT_DCI_Point* points, int weight, float step, bool wide, bool cross) {
    if (count < 3) return;
    const Plane_Paths polygon{plane_path(points, count)};
    const HT_Contour_Set_Data* clip = rendition.clip_contour();
    HT_Rendition line = simplified(rendition);
    line.modify().line_weight = weight;
    const double spacing = step >= 1 ? step : 1.0;
    const std::vector<double> angles = line_angles(rendition.fill_pattern(), wide, cross);
    const std::function<bool()> cancelled = [&renderer] { return renderer.is_cancelled(); };
    if (std::size_t(count) > max_polygon_points && cutting_gives_up(polygon, max_polygon_points, cancelled)) {
        if (renderer.is_cancelled()) return;
        hand_back_lines(renderer, line, crowded_hatch_lines(renderer, polygon, clip, angles, spacing));
        return;
    }
    const Plane_Paths area = inside_window(renderer, clip ? clip_area(polygon, *clip) : polygon);
    for (double angle : angles) hand_back_lines(renderer, line, hatch_lines(area, angle, spacing));
}
