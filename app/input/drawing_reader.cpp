#include "drawing_reader.h"

#include <limits>

#include "json_values.h"
#include "rendition_reader.h"
#include "shape_reader.h"

namespace trv8::input {

namespace {

const Shape_Reader& shape_reader_of(const Json_Node& primitive) {
    Json_Node type = primitive.member("type");
    const std::string expectation = "one of " + shape_type_list();
    if (!type.value().is_string()) type.fail_expected(expectation);
    const Shape_Reader* reader = find_shape_reader(type.text());
    if (!reader) type.fail_expected(expectation);
    return *reader;
}

// "type", the rendition keys, the type's own keys and, where it applies, "explicit_color".
std::vector<std::string_view> known_keys(const Shape_Reader& reader) {
    std::vector<std::string_view> keys = {"type"};
    keys.insert(keys.end(), reader.keys.begin(), reader.keys.end());
    if (reader.takes_explicit_color) keys.push_back("explicit_color");
    keys.insert(keys.end(), rendition_keys().begin(), rendition_keys().end());
    return keys;
}

Primitive read_primitive(const Json_Node& node, Shape_Context& context) {
    node.expect_object();
    const Shape_Reader& reader = shape_reader_of(node);
    node.expect_object(known_keys(reader));
    Primitive primitive{reader.read(node, context), read_rendition(node, context.budget), std::nullopt};
    if (auto v = node.find("explicit_color")) primitive.explicit_color = rgb_color(*v);
    return primitive;
}

}  // namespace

std::vector<Primitive> read_primitives(const Json_Node& root, const Image_Files& images,
                                       const Drawing_Limits& limits) {
    root.expect_object({"primitives"});
    Json_Node list = root.member("primitives");
    std::size_t count = list.expect_array(0, std::numeric_limits<std::size_t>::max(), "a list of primitives");
    Drawing_Budget points(limits.max_points, "points");
    Drawing_Budget pixels(limits.max_image_pixels, "image pixels");
    Shape_Context context{images, limits, points, pixels};
    std::vector<Primitive> primitives;
    primitives.reserve(count);
    for (std::size_t i = 0; i < count; ++i) primitives.push_back(read_primitive(list.element(i), context));
    return primitives;
}

}  // namespace trv8::input
