// The standard routines for lines, areas, arcs and dots. Each hands the renderer's actions
// simpler primitives: without clip contour, with a solid line pattern, polygons of at most
// max_polygon_points points, arcs as polylines. A primitive that is simple already is refused,
// so a renderer whose action hands it back again ends instead of recursing without end.
#include <functional>
#include <optional>

#include "host/line_patterns.h"
#include "host/standard_draw.h"

#include "area_polygons.h"
#include "clipping.h"
#include "dash_pattern.h"
#include "ellipse_flattening.h"
#include "handing_back.h"

namespace {

bool patterned(const HT_Rendition& rendition) {
    return rendition.line_pattern() != HT_Heidi_Globals::solid_line_pattern;
}

// Pattern lengths are hundredths of an inch; the renderer's pattern scale is the dots of half
// an inch (drivers set it to half their resolution).
double dots_per_hundredth(const HT_Renderer_Data& renderer) {
    return renderer.current_renderer_options().pattern_scale() / 50;
}

Plane_Paths patterned_pieces(const HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Path& line) {
    return dash_pieces(line,
                       pattern_parts(HEIDI.line_pattern(rendition.line_pattern()), dots_per_hundredth(renderer),
                                     rendition.pattern_scale()),
                       rendition.adaptive_pattern());
}

enum class Point_Kind { integer, real };

void hand_back_polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Path& polygon,
                       const HT_RGB32* color, Point_Kind kind) {
    const int count = static_cast<int>(polygon.size());
    if (kind == Point_Kind::integer) renderer.draw<HT_ACTION_DCI_POLYGON>(rendition, count, dci_points(polygon).data(), color);
    else renderer.draw<HT_ACTION_DC_POLYGON>(rendition, count, dc_points(polygon).data(), color);
}

// The dots of the renderer's window; none for a renderer without one.
std::optional<Dot_Range> window_dots(const HT_Renderer_Data& renderer) {
    const std::optional<HT_Int_Rectangle> window = renderer_window(renderer);
    if (!window) return std::nullopt;
    return Dot_Range{window->x_min, window->y_min, std::int64_t{window->x_max} + 1, std::int64_t{window->y_max} + 1};
}

std::size_t points_of(const Plane_Paths& area) {
    std::size_t points = 0;
    for (const Plane_Path& ring : area) points += ring.size();
    return points;
}

// Cuts the area into polygons the driver takes and hands each back as it is made; a cancelled
// job stops the cutting. Under a clip contour the area is clipped first, unless its edges cross
// each other too often to resolve (Clipper's time grows with the crossings, and it cannot be
// stopped): then the dots inside both are handed back.
void hand_back_area(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Paths& area,
                    const HT_Contour_Set_Data* clip, const HT_RGB32* color, Point_Kind kind) {
    const std::function<bool()> cancelled = [&renderer] { return renderer.is_cancelled(); };
    const std::function<void(const Plane_Path&)> emit = [&](const Plane_Path& polygon) {
        hand_back_polygon(renderer, rendition, polygon, color, kind);
    };
    const std::optional<Dot_Range> window = window_dots(renderer);
    const Dot_Range* in_window = window ? &*window : nullptr;
    if (!clip) {
        area_polygons(area, max_polygon_points, in_window, cancelled, emit);
    } else if (points_of(area) > max_polygon_points && cutting_gives_up(area, max_polygon_points, cancelled)) {
        clipped_area_dots(area, clip_rings(*clip), max_polygon_points, in_window, cancelled, emit);
    } else {
        area_polygons(clip_area(area, *clip), max_polygon_points, in_window, cancelled, emit);
    }
}

// The area within the clip contour, cut into polygons the driver takes.
void draw_area(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Path& polygon,
               const HT_RGB32* color, Point_Kind kind, const char* routine) {
    const HT_Contour_Set_Data* clip = rendition.clip_contour();
    if (!clip && polygon.size() <= max_polygon_points && !patterned(rendition)) throw HT_Not_Supported(routine);
    hand_back_area(renderer, simplified(rendition), {polygon}, clip, color, kind);
}

void draw_arc(HT_Renderer_Data& renderer, const HT_Rendition& rendition, Plane_Point center, Plane_Point radii,
              double start, double end, double rotation, const HT_RGB32* color) {
    HT_Rendition line = rendition;
    if (color) line.set_color(*color, false);
    const std::vector<HT_DCI_Point> points = dci_points(flatten_elliptical_arc(center, radii, start, end, rotation));
    const int count = static_cast<int>(points.size());
    // A clipped arc is clipped here: what reaches the actions carries no clip contour.
    if (line.clip_contour()) HD_Standard_Draw_DCI_Polyline(renderer, line, count, points.data());
    else renderer.draw<HT_ACTION_DCI_POLYLINE>(line, count, points.data());
}

}  // namespace

void HD_Standard_Draw_DCI_Polyline(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                   const HT_DCI_Point* points) {
    if (count <= 0) return;
    const HT_Contour_Set_Data* clip = rendition.clip_contour();
    if (!clip && !patterned(rendition)) throw HT_Not_Supported("HD_Standard_Draw_DCI_Polyline");
    // Dashes first, so that the pattern runs on across the gaps the clip cuts.
    Plane_Paths pieces = patterned_pieces(renderer, rendition, plane_path(points, count));
    if (clip) pieces = clip_lines(pieces, *clip);
    hand_back_lines(renderer, simplified(rendition), pieces);
}

void HD_Standard_Draw_DCI_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                  const HT_DCI_Point* points, const HT_RGB32* color) {
    if (count < 3) return;
    draw_area(renderer, rendition, plane_path(points, count), color, Point_Kind::integer, "HD_Standard_Draw_DCI_Polygon");
}

void HD_Standard_Draw_DC_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                 const HT_Point* points, const HT_RGB32* color) {
    if (count < 3) return;
    draw_area(renderer, rendition, plane_path(points, count), color, Point_Kind::real, "HD_Standard_Draw_DC_Polygon");
}

void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                       const HT_DCI_Point* points) {
    if (count < 3) return;
    const HT_Contour_Set_Data* clip = rendition.clip_contour();
    if (!clip && !patterned(rendition)) throw HT_Not_Supported("HD_Standard_Draw_DCI_Polytriangle");
    const HT_Rendition out = simplified(rendition);
    if (!clip) {
        renderer.draw<HT_ACTION_DCI_POLYTRIANGLE>(out, count, points);
        return;
    }
    // A clipped triangle is a polygon.
    for (int i = 0; i + 2 < count && !renderer.is_cancelled(); ++i)
        hand_back_area(renderer, out, {plane_path(points + i, 3)}, clip, nullptr, Point_Kind::integer);
}

void HD_Standard_Draw_DCI_Elliptical_Arc(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                         const HT_DCI_Point& center, const HT_DCI_Point& radii, double start,
                                         double end, double rotation, const HT_RGB32* color) {
    draw_arc(renderer, rendition, {double(center.x), double(center.y)}, {double(radii.x), double(radii.y)}, start, end,
             rotation, color);
}

void HD_Standard_Draw_DC_Elliptical_Arc(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_Point& center, const HT_Point& radii, double start, double end,
                                        double rotation, const HT_RGB32* color) {
    draw_arc(renderer, rendition, {center.x, center.y}, {radii.x, radii.y}, start, end, rotation, color);
}

void HD_Standard_Draw_DCI_Dot(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_DCI_Point& position,
                              const HT_RGB32* color) {
    if (const HT_Contour_Set_Data* clip = rendition.clip_contour()) {
        if (!clip->point_inside(position.x, position.y)) return;
        HT_Rendition unclipped = rendition;
        unclipped.modify().clip.reset();
        renderer.draw<HT_ACTION_DCI_DOT>(unclipped, position, color);
        return;
    }
    // A dot is a line of no length.
    HT_Rendition line = rendition;
    if (color) line.set_color(*color, false);
    const HT_DCI_Point points[2] = {position, position};
    renderer.draw<HT_ACTION_DCI_POLYLINE>(line, 2, points);
}
