/*
 * Finds the box around a whole drawing. drawing_extent visits the shape of each primitive in turn,
 * and the visitor widens one shared extent by the points that shape reaches. A drawing without
 * points leaves the extent as it was constructed.
 */
#include <algorithm>

#include "input/drawing.h"

namespace trv8::input {

namespace {

// The corners every shape reaches: its points, an arc's box (its larger radius both ways, so a
// rotation stays inside), an image's position and corners.
struct Extent_Of {
    Drawing_Extent& extent;

    void add(double x, double y) const {
        // The first point sets all four bounds, so the starting values cannot pull the box towards
        // the origin: a first point (100, 50) gives x 100 to 100 and y 50 to 50.
        if (!extent.any) extent = {true, x, y, x, y};
        extent.x_min = std::min(extent.x_min, x), extent.x_max = std::max(extent.x_max, x);
        extent.y_min = std::min(extent.y_min, y), extent.y_max = std::max(extent.y_max, y);
    }
    template <class P>
    void add_all(const std::vector<P>& points) const {
        for (const P& p : points) add(p.x, p.y);
    }
    void operator()(const Polyline& s) const { add_all(s.points); }
    void operator()(const Polygon& s) const { add_all(s.points); }
    void operator()(const Polygon_Float& s) const { add_all(s.points); }
    void operator()(const Triangle_Strip& s) const { add_all(s.points); }
    void operator()(const Elliptical_Arc& s) const {
        // The start and end of the arc are ignored, so the box may be larger than what is drawn.
        // Centre (100, 100) with radii 30 and 10 gives 70 to 130 both ways.
        const double r = std::max(s.radii.x, s.radii.y);
        add(s.center.x - r, s.center.y - r);
        add(s.center.x + r, s.center.y + r);
    }
    void operator()(const Dot& s) const { add(s.position.x, s.position.y); }
    void operator()(const Shared_Image& s) const { add(s.position.x, s.position.y); }
    void operator()(const Image_Rows& s) const {
        // The two corners may come in either order, since add() sorts them into minimum and
        // maximum.
        add(s.first.x, s.first.y);
        add(s.second.x, s.second.y);
    }
};

}  // namespace

Drawing_Extent drawing_extent(const Drawing& drawing) {
    Drawing_Extent extent;
    for (const Primitive& primitive : drawing.primitives) std::visit(Extent_Of{extent}, primitive.shape);
    return extent;
}

}  // namespace trv8::input
