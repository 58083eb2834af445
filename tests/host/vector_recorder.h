/*
 * Lets a test see what a drawing routine passes on to its renderer. The constructor installs six
 * actions, which pack their arguments into one record type and append it to a shared list in
 * calling order. A test builds the recorder, makes a rendition from it, sets a clip if needed,
 * draws, and then reads the list. The free functions at the end build clip contours and test
 * points against a polygon.
 */
#pragma once
// A renderer whose vector actions record what the standard routines hand back to them.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/renderer.h"

namespace trv8::test {

// Holds copies, so a test can read it after the routine has returned and its point buffers are
// gone. The colour is empty for a null pointer and for actions that don't record one.
struct Handed_Back {
    int action = 0;
    HT_Rendition_Attributes attributes;
    std::vector<HT_DCI_Point> points;   // polyline, polygon, triangles; the dot's position
    std::vector<HT_Point> float_points;  // float polygon
    std::optional<HT_RGB32> color;
};

class Vector_Recorder : public HT_Renderer_Data {
public:
    // pattern_scale: the dots of half an inch, as a driver at 600 dpi sets it.
    explicit Vector_Recorder(double pattern_scale = 300) {
        current_renderer_options().set_pattern_scale(pattern_scale);
        // The lambdas capture nothing and get the recorder back through the untyped pointer. The
        // actions are installed with this object's address, so the recorder must stay where it was
        // built.
        install_action<HT_ACTION_DCI_POLYLINE>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, int n, const HT_DCI_Point* p) {
            of(self).record({HT_ACTION_DCI_POLYLINE, r.attributes(), {p, p + n}, {}, {}});
        });
        install_action<HT_ACTION_DCI_POLYTRIANGLE>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, int n, const HT_DCI_Point* p) {
            of(self).record({HT_ACTION_DCI_POLYTRIANGLE, r.attributes(), {p, p + n}, {}, {}});
        });
        install_action<HT_ACTION_DCI_POLYGON>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, int n, const HT_DCI_Point* p,
                                                       const HT_RGB32* c) {
            of(self).record({HT_ACTION_DCI_POLYGON, r.attributes(), {p, p + n}, {}, color_of(c)});
        });
        install_action<HT_ACTION_DC_POLYGON>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, int n, const HT_Point* p,
                                                      const HT_RGB32* c) {
            of(self).record({HT_ACTION_DC_POLYGON, r.attributes(), {}, {p, p + n}, color_of(c)});
        });
        install_action<HT_ACTION_DCI_DOT>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& p,
                                                   const HT_RGB32* c) {
            of(self).record({HT_ACTION_DCI_DOT, r.attributes(), {p}, {}, color_of(c)});
        });
        // The two points are the centre and the radii, in that order; the angles and the colour
        // are not recorded.
        install_action<HT_ACTION_DCI_ELLIPTICAL_ARC>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& c,
                                                              const HT_DCI_Point& radii, double, double, double, const HT_RGB32*) {
            of(self).record({HT_ACTION_DCI_ELLIPTICAL_ARC, r.attributes(), {c, radii}, {}, {}});
        });
    }

    std::vector<Handed_Back> calls;

private:
    static Vector_Recorder& of(void* self) { return *static_cast<Vector_Recorder*>(self); }
    static std::optional<HT_RGB32> color_of(const HT_RGB32* c) { return c ? std::optional(*c) : std::nullopt; }
    void record(Handed_Back call) {
        // Checked here so that it holds for the six actions alike. A failure doesn't stop the
        // test, and the call is still recorded.
        EXPECT_FALSE(call.attributes.clip) << "handed back with the clip contour";
        calls.push_back(std::move(call));
    }
};

inline HT_Smart_Pointer<HT_Contour_Set_Data> contours(std::vector<HT_Contour_Set_Data::Contour> c) {
    return HT_Make<HT_Contour_Set_Data>(std::move(c));
}

// Even-odd inside test of one polygon.
template <class P>
bool inside_polygon(const std::vector<P>& polygon, double x, double y) {
    bool inside = false;
    // j trails i by one vertex and starts at the last, which closes the polygon. An empty polygon
    // never enters the loop.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double ax = polygon[i].x, ay = polygon[i].y, bx = polygon[j].x, by = polygon[j].y;
        // Counts the edges crossed to the right of the point. Comparing with > on both ends skips
        // horizontal edges, so the division is never by zero, and counts a vertex shared by a
        // rising pair of edges once. In a square from 0 to 10, the point (5, 5) crosses only the
        // edge at x 10 and is inside.
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
    }
    return inside;
}

}  // namespace trv8::test
