// Polylines, polygons and triangle strips: written as HP-GL/2 where the plotter draws them
// exactly, otherwise left to the host's standard routines.
#include <array>
#include <vector>

#include "driver/hpgl2_driver.h"
#include "driver/primitive_support.h"
#include "host/standard_draw.h"

namespace {

// Larger polygons go to the host. The limit also sizes the local array in draw_polygon_float, so
// raising it takes more stack.
constexpr int max_polygon_points = 1024;
// Cancellation is asked at every tenth vertex and every fifth triangle.
constexpr int vertices_per_cancel_check = 10;
// Counted from index 0, so the question comes after the first triangle, then after the sixth and
// the eleventh.
constexpr int triangles_per_cancel_check = 5;

}  // namespace

void HPGL2_Driver::draw_polyline(const HT_Rendition& rendition, int count, const HT_DCI_Point* points) {
    if (count == 1) {
        draw_dot(rendition, points[0], nullptr);
        return;
    }
    if (count <= 0) return;
    // Tested before any pen state is written, so a clipped line reaches the host with the
    // plotter's settings untouched.
    if (rendition.clip_contour()) {
        HD_Standard_Draw_DCI_Polyline(*this, rendition, count, points);
        return;
    }
    apply_line_weight(rendition);
    // A refused pattern hands over the whole line before the first move, so no part of it is drawn
    // twice.
    if (!apply_line_pattern(rendition)) {
        HD_Standard_Draw_DCI_Polyline(*this, rendition, count, points);
        return;
    }
    select_pen_for_rendition(rendition);
    const HT_DCI_Point first = plot_point(*this, points[0]);
    // The first move travels with the pen up; the moves in the loop draw.
    move_to(first.x, first.y, true);
    for (int i = 1; i < count; ++i) {
        const HT_DCI_Point p = plot_point(*this, points[i]);
        move_to(p.x, p.y, false);
        if (i % vertices_per_cancel_check == 0 && is_cancelled()) {
            abort_job();
            return;
        }
    }
    // An encoded run stays open: the next polyline's moves continue it.
}

void HPGL2_Driver::draw_polygon(const HT_Rendition& rendition, int count, const HT_DCI_Point* points,
                                const HT_RGB32* color) {
    // Fewer than three points enclose no area, so nothing is drawn, not even an outline.
    if (count < 3) return;
    if (rendition.clip_contour()) {
        // The clipped case goes through the host's floating-point routine, so the points are
        // converted first.
        std::vector<HT_Point> real(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            real[static_cast<std::size_t>(i)] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                                 static_cast<float>(points[i].z)};
        HD_Standard_Draw_DC_Polygon(*this, rendition, count, real.data(), color);
        return;
    }
    if (count > max_polygon_points) {
        HD_Standard_Draw_DCI_Polygon(*this, rendition, count, points, color);
        return;
    }
    apply_line_weight(rendition);
    if (!apply_line_pattern(rendition)) {
        HD_Standard_Draw_DCI_Polygon(*this, rendition, count, points, color);
        return;
    }
    const HT_DCI_Point first = plot_point(*this, points[0]);
    const HT_Rendition pen_source = pen_rendition(rendition, color);
    select_pen_for_rendition(pen_source);
    // The first vertex, already in plotter coordinates, anchors the fill. If the fill is refused,
    // the host hatches from the caller's own points, not from the plot_point results.
    if (!apply_fill(rendition, first)) {
        prepare_host_hatching();
        // Hatched in the primitive's colour: the host's lines take their pen from the rendition.
        fill_with_host_hatching(pen_source, count, points);
        return;
    }
    move_to(first.x, first.y, true);
    // The move above may belong to an encoded run, which has to end before polygon mode starts.
    // The run of vertices is ended in the same way before the polygon is closed.
    end_encoded_polyline();
    begin_polygon();
    bool cancelled = false;
    // Cancelling only stops the vertices. The polygon is still closed and the pen state updated,
    // so polygon mode is not left open when abort_job runs last. With 25 points the question is
    // asked at vertices 10 and 20.
    for (int i = 1; i < count && !cancelled; ++i) {
        const HT_DCI_Point p = plot_point(*this, points[i]);
        polygon_vertex(p.x, p.y, false);
        cancelled = i % vertices_per_cancel_check == 0 && is_cancelled();
    }
    end_encoded_polyline();
    close_and_fill_polygon();
    // Polygon mode returns the pen to the first vertex, down.
    m_current_x = first.x, m_current_y = first.y;
    m_pen_up = false;
    if (cancelled) abort_job();
}

void HPGL2_Driver::draw_polygon_float(const HT_Rendition& rendition, int count, const HT_Point* points,
                                      const HT_RGB32* color) {
    if (count < 3) return;
    // The clipped case is caught here although draw_polygon tests it too: the host then gets the
    // original fractions instead of rounded points turned back into floats.
    if (count > max_polygon_points || rendition.clip_contour()) {
        HD_Standard_Draw_DC_Polygon(*this, rendition, count, points, color);
        return;
    }
    // Only the first count entries are filled, and only those are passed on.
    std::array<HT_DCI_Point, max_polygon_points> rounded;
    for (int i = 0; i < count; ++i)
        rounded[static_cast<std::size_t>(i)] = {hpgl2_round(points[i].x), hpgl2_round(points[i].y), hpgl2_round(points[i].z)};
    draw_polygon(rendition, count, rounded.data(), color);
}

void HPGL2_Driver::draw_polytriangle(const HT_Rendition& rendition, int count, const HT_DCI_Point* points) {
    if (count <= 0) return;  // no first point to anchor at
    if (rendition.clip_contour()) {
        HD_Standard_Draw_DCI_Polytriangle(*this, rendition, count, points);
        return;
    }
    apply_line_weight(rendition);
    if (!apply_line_pattern(rendition)) {
        HD_Standard_Draw_DCI_Polytriangle(*this, rendition, count, points);
        return;
    }
    select_pen_for_rendition(rendition);
    // The fill is set once, anchored at the strip's first point, and serves every triangle below.
    if (!apply_fill(rendition, plot_point(*this, points[0]))) {
        prepare_host_hatching();
        // Each point after the second closes a triangle with the two before it: five points give
        // 0-1-2, 1-2-3 and 2-3-4. One or two points give none.
        for (int i = 0; i + 2 < count; ++i) fill_with_host_hatching(rendition, 3, points + i);
        return;
    }
    for (int i = 0; i + 2 < count; ++i) {
        const HT_DCI_Point a = plot_point(*this, points[i]);
        const HT_DCI_Point b = plot_point(*this, points[i + 1]);
        const HT_DCI_Point c = plot_point(*this, points[i + 2]);
        // Every triangle is a polygon of its own, with the same order of move, end of run and
        // polygon mode as in draw_polygon.
        move_to(a.x, a.y, true);
        end_encoded_polyline();
        begin_polygon();
        polygon_vertex(b.x, b.y, false);
        polygon_vertex(c.x, c.y, false);
        end_encoded_polyline();
        close_and_fill_polygon();
        // As after a polygon, the tracked position is the triangle's first corner with the pen
        // down, not the last vertex sent.
        m_current_x = a.x, m_current_y = a.y;
        m_pen_up = false;
        if (i % triangles_per_cancel_check == 0 && is_cancelled()) {
            abort_job();
            return;
        }
    }
}
