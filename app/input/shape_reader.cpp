/*
 * Maps each primitive type name to a function that builds its shape, through one static table that
 * find_shape_reader() searches and shape_type_list() prints. The readers take lengths through the
 * context's scale and charge point lists to its budget. points_shape() is a second way in, for
 * points already read, and applies the same minimum counts as the table's readers.
 */
#include "shape_reader.h"

#include <numbers>

#include "image_shapes.h"

namespace trv8::input {

namespace {

// A full turn as the host's single-precision 2π, which the driver's full-circle test expects.
constexpr double full_turn = static_cast<double>(static_cast<float>(2 * std::numbers::pi));
constexpr double max_angle = 1e6;  // radians

// The fewest points of each list.
constexpr std::size_t polyline_points = 1, polygon_points = 3, triangle_strip_points = 3;

// A single point is enough for a polyline, while polygons and triangle strips need three.
Shape read_polyline(const Json_Node& p, Shape_Context& c) {
    return Polyline{dci_points(p.member("points"), polyline_points, c.budget, c.scale)};
}
Shape read_polygon(const Json_Node& p, Shape_Context& c) {
    return Polygon{dci_points(p.member("points"), polygon_points, c.budget, c.scale)};
}
Shape read_polygon_float(const Json_Node& p, Shape_Context& c) {
    return Polygon_Float{float_points(p.member("points"), polygon_points, c.budget, c.scale)};
}
Shape read_triangle_strip(const Json_Node& p, Shape_Context& c) {
    return Triangle_Strip{dci_points(p.member("points"), triangle_strip_points, c.budget, c.scale)};
}

// Center and radii are required; the angles are optional and in radians. Without any angles the
// result is a full, unrotated ellipse.
Shape read_elliptical_arc(const Json_Node& p, Shape_Context& c) {
    Elliptical_Arc arc;
    arc.center = dci_point(p.member("center"), c.scale);
    Json_Node radii = p.member("radii");
    radii.expect_array(2, 2, c.scale.dots ? "radii [rx, ry] of integers" : "radii [rx, ry] of numbers");
    // Each radius follows its own axis's scale, so a circle in the drawing becomes an ellipse in
    // dots where the two scales differ. Zero is accepted, a negative radius is not.
    arc.radii = {static_cast<std::int32_t>(scaled_length(radii.element(0), c.scale.x, c.scale.dots, 0, max_coordinate)),
                 static_cast<std::int32_t>(scaled_length(radii.element(1), c.scale.y, c.scale.dots, 0, max_coordinate)),
                 0};
    if (auto v = p.find("start")) arc.start = v->number(-max_angle, max_angle);
    // Set after "start" is read, so that an arc giving only its start still closes: a start of 1
    // ends at about 7.2832. An "end" in the file replaces this value and may be smaller than the
    // start.
    arc.end = arc.start + full_turn;
    if (auto v = p.find("end")) arc.end = v->number(-max_angle, max_angle);
    if (auto v = p.find("rotation")) arc.rotation = v->number(-max_angle, max_angle);
    return arc;
}

Shape read_point(const Json_Node& p, Shape_Context& c) { return Dot{dci_point(p.member("position"), c.scale)}; }

}  // namespace

// The keys of an entry must match those its read function looks up. The order here is also the
// order of shape_type_list(). The table is built once, so pointers to its entries stay valid.
const std::vector<Shape_Reader>& shape_readers() {
    static const std::vector<Shape_Reader> readers = {
        {Polyline::type_name, {"points"}, false, read_polyline},
        {Polygon::type_name, {"points"}, true, read_polygon},
        {Polygon_Float::type_name, {"points"}, true, read_polygon_float},
        {Triangle_Strip::type_name, {"points"}, false, read_triangle_strip},
        {Elliptical_Arc::type_name, {"center", "radii", "start", "end", "rotation"}, true,
         read_elliptical_arc},
        {Dot::type_name, {"position"}, true, read_point},
        {Shared_Image::type_name,
         {"position", "file", "size", "transparent", "bitonal", "kind", "two_color_marker", "format_code",
          "image_color"},
         false, read_shared_image},
        {Index_Image::type_name, {"position", "file", "size"}, false, read_index_image},
        {RGB_Image::type_name, {"position", "file", "size"}, false, read_rgb_image},
        {Bitonal_Image::type_name, {"position", "file", "size"}, false, read_bitonal_image},
    };
    return readers;
}

// The points are moved from only when a shape is returned; after nullopt the caller's vector is
// untouched and can still be used. Types without a branch here, such as Polygon_Float and the
// images, give nullopt.
std::optional<Shape> points_shape(std::string_view type_name, bool position, std::vector<HT_DCI_Point>&& points) {
    if (position) {
        if (type_name != Dot::type_name || points.size() != 1) return std::nullopt;
        return Dot{points[0]};
    }
    if (type_name == Polyline::type_name && points.size() >= polyline_points) return Polyline{std::move(points)};
    if (type_name == Polygon::type_name && points.size() >= polygon_points) return Polygon{std::move(points)};
    if (type_name == Triangle_Strip::type_name && points.size() >= triangle_strip_points)
        return Triangle_Strip{std::move(points)};
    return std::nullopt;
}

const Shape_Reader* find_shape_reader(std::string_view type_name) {
    for (const Shape_Reader& reader : shape_readers())
        if (reader.type_name == type_name) return &reader;
    return nullptr;
}

std::string shape_type_list() {
    std::string list;
    for (const Shape_Reader& reader : shape_readers()) {
        // A separator goes before each name but the first, so none trails.
        if (!list.empty()) list += ", ";
        list += '"';
        list += reader.type_name;
        list += '"';
    }
    return list;
}

}  // namespace trv8::input
