/*
 * Turns the elements of a drawing's "primitives" list into Primitive values, one at a time, so
 * that the whole list need not be held as JSON. read_primitives() has the parser hand each element
 * to take(), then gives the rest of the document to finish(), which checks the root and either
 * raises the kept error or gives up the list. read() does the same work for a single element but
 * raises at once. Both go through read_primitive() with one shared context, so the point and pixel
 * budgets run across the whole drawing.
 */
#include "drawing_reader.h"

#include <limits>
#include <map>

#include "drawing_units.h"
#include "json_document.h"
#include "json_values.h"
#include "rendition_reader.h"

namespace trv8::input {

namespace {

// A type that is not a string and a name no reader has get the same error, which lists the valid
// types. The dereference relies on fail_expected() not returning.
const Shape_Reader& shape_reader_of(const Json_Node& primitive) {
    Json_Node type = primitive.member("type");
    const Shape_Reader* reader =
        type.value().is_string() ? find_shape_reader(type.value().get_ref<const std::string&>()) : nullptr;
    if (!reader) type.fail_expected("one of " + shape_type_list());
    return *reader;
}

// "type", the rendition keys, the type's own keys and, where it applies, "explicit_color".
std::vector<std::string_view> keys_of(const Shape_Reader& reader) {
    std::vector<std::string_view> keys = {"type"};
    keys.insert(keys.end(), reader.keys.begin(), reader.keys.end());
    if (reader.takes_explicit_color) keys.push_back("explicit_color");
    keys.insert(keys.end(), rendition_keys().begin(), rendition_keys().end());
    return keys;
}

// The same for every primitive of a type: made once.
const std::vector<std::string_view>& known_keys(const Shape_Reader& reader) {
    // Keyed by address, so `reader` must be an element of shape_readers() itself; for a copy, at()
    // would throw.
    static const std::map<const Shape_Reader*, std::vector<std::string_view>> keys = [] {
        std::map<const Shape_Reader*, std::vector<std::string_view>> all;
        for (const Shape_Reader& r : shape_readers()) all.emplace(&r, keys_of(r));
        return all;
    }();
    return keys.at(&reader);
}

// The object is checked twice: first that it is one, so that "type" can be looked up, then its
// keys, which depend on the type. The braces evaluate in order, so an error in the shape is raised
// before one in the rendition.
Primitive read_primitive(const Json_Node& node, Shape_Context& context) {
    node.expect_object();
    const Shape_Reader& reader = shape_reader_of(node);
    node.expect_object(known_keys(reader));
    Primitive primitive{reader.read(node, context), read_rendition(node, context.budget, context.scale), std::nullopt};
    if (auto v = node.find("explicit_color")) primitive.explicit_color = rgb_color(*v);
    return primitive;
}

}  // namespace

// The members are initialised in the order they are declared, which puts m_no_value before m_list
// and both budgets before m_context, which is made from them. m_list carries only the position of
// the list; element_at() adds the element and its index.
Primitive_Reader::Primitive_Reader(const std::string& source, const Image_Files& images, const Drawing_Limits& limits,
                                   std::string_view units, const Drawing_Resolution& resolution)
    : m_list(Json_Node::at(m_no_value, source, "primitives")),
      m_units(units),
      m_resolution(resolution),
      m_points(limits.max_points, "points"),
      m_pixels(limits.max_image_pixels, "image pixels"),
      m_context{images, limits, m_points, m_pixels, drawing_scale(units, resolution)} {}

void Primitive_Reader::take(const Json& element, std::size_t index) {
    if (m_error) return;
    try {
        m_primitives.push_back(read(element, index));
    } catch (const Input_Error& error) {
        m_error = error;
        // finish() will raise the error instead of giving a list, so what was read so far is
        // dropped.
        m_primitives = {};
    }
}

Primitive Primitive_Reader::read(const Json& element, std::size_t index) {
    return read_primitive(m_list.element_at(element, index), m_context);
}

// Call it once, after the last take(), since it moves the primitives out. Errors in the root's
// keys, the units or the kind of "primitives" come before the kept one; an empty list is accepted.
std::vector<Primitive> Primitive_Reader::finish(const Json_Node& root) {
    root.expect_object({"primitives", "units"});
    check_units(root, m_units, m_resolution);
    root.member("primitives").expect_array(0, std::numeric_limits<std::size_t>::max(), "a list of primitives");
    if (m_error) throw *m_error;
    return std::move(m_primitives);
}

std::vector<Primitive> read_primitives(std::string_view json_text, const std::string& source_name,
                                       const Image_Files& images, const Drawing_Limits& limits,
                                       const std::function<bool()>& cancelled, std::string_view units,
                                       const Drawing_Resolution& resolution) {
    Primitive_Reader reader(source_name, images, limits, units, resolution);
    // The handler refers to `reader`, which therefore has to exist before it and throughout the
    // parse.
    Json_List_Handler primitives{"primitives", [&](Json&& element, std::size_t i) { reader.take(element, i); },
                                 cancelled};
    // take() runs during this call; a syntax error leaves from here, before finish() can raise a
    // primitive's error.
    Json json = parse_json(json_text, source_name, {limits.max_values}, primitives);
    return reader.finish(Json_Node::root(json, source_name));
}

}  // namespace trv8::input
