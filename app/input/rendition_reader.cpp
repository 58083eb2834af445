/*
 * Turns the optional attribute keys of a primitive into the host's rendition attributes.
 * read_rendition() starts from default_rendition() and overwrites a field only where its key is
 * present, so an absent key costs one lookup and changes nothing. Numbers are range-checked as
 * they are read, and the points of clip contours count against the caller's drawing budget.
 */
#include "rendition_reader.h"

#include <array>
#include <string>

#include "configuration_objects.h"
#include "json_values.h"

namespace trv8::input {

namespace {

constexpr std::int32_t solid_fill_pattern = 64;
constexpr std::int64_t max_line_weight = 10000;  // dots
constexpr std::int64_t max_pattern = 255;

// A host code from 0 to 3, given as its number or its name.
std::int32_t named_code(const Json_Node& node, const std::array<std::string_view, 4>& names) {
    const Json& value = node.value();
    // Integers only: 2.0 is a floating-point value in the JSON and is refused. A number outside 0
    // to 3 also skips the string loop below and ends in the failure message.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 3)
        return value.get<std::int32_t>();
    // The position in the list is the code, so the order of the names matters: "round" is third in
    // cap_names and gives 2.
    for (std::size_t i = 0; value.is_string() && i < names.size(); ++i)
        if (value.get_ref<const std::string&>() == names[i]) return static_cast<std::int32_t>(i);
    std::string expectation = "0 to 3 or one of ";
    for (std::size_t i = 0; i < names.size(); ++i) expectation += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    // Nothing is returned after this call, so it has to leave by an exception.
    node.fail_expected(expectation);
}

constexpr std::array<std::string_view, 4> cap_names = {"butt", "square", "round", "triangle"};    // HT_CAP_*
constexpr std::array<std::string_view, 4> join_names = {"mitre", "bevel", "round", "triangle"};  // HT_JOIN_*

// Takes 1 to 100000 contours of at least 3 points each. All of them draw on the same budget, so
// many small contours are bounded like one large one.
HT_Smart_Pointer<HT_Contour_Set_Data> clip_contours(const Json_Node& node, Drawing_Budget& budget,
                                                    const Drawing_Scale& scale) {
    std::size_t count = node.expect_array(1, 100000, "a list of contours, each a list of points [x, y]");
    std::vector<HT_Contour_Set_Data::Contour> contours;
    for (std::size_t i = 0; i < count; ++i) contours.push_back(dci_points(node.element(i), 3, budget, scale));
    return created(HT_Make<HT_Contour_Set_Data>(std::move(contours)));
}

}  // namespace

// Has to name every key read_rendition() looks up; a new attribute needs an entry here as well as
// a line there. The list is built on the first call and the reference stays valid afterwards.
const std::vector<std::string_view>& rendition_keys() {
    static const std::vector<std::string_view> keys = {
        "color",   "color_index", "line_weight", "line_pattern", "pattern_scale", "adaptive",
        "start_cap", "end_cap",   "join",        "fill_pattern", "fill_flags",    "clip"};
    return keys;
}

HT_Rendition_Attributes default_rendition() {
    HT_Rendition_Attributes a;
    a.fill_pattern = solid_fill_pattern;
    return a;
}

HT_Rendition_Attributes read_rendition(const Json_Node& primitive, Drawing_Budget& budget, const Drawing_Scale& scale) {
    HT_Rendition_Attributes a = default_rendition();
    if (auto v = primitive.find("color")) a.color = rgb_color(*v);
    if (auto v = primitive.find("color_index")) a.color_index = static_cast<std::int32_t>(v->integer(0, 255));
    // A weight has no direction, yet the scale has two axes; the horizontal one is used. The
    // limits of 0 and 10000 are in dots.
    if (auto v = primitive.find("line_weight")) 
        a.line_weight = static_cast<std::int32_t>(scaled_length(*v, scale.x, scale.dots, 0, max_line_weight));
    if (auto v = primitive.find("line_pattern")) a.line_pattern = static_cast<std::int32_t>(v->integer(0, max_pattern));
    if (auto v = primitive.find("pattern_scale")) a.pattern_scale = static_cast<float>(v->number(0, 1000));
    if (auto v = primitive.find("adaptive")) a.adaptive_pattern = v->boolean();
    if (auto v = primitive.find("start_cap")) a.start_cap = named_code(*v, cap_names);
    if (auto v = primitive.find("end_cap")) a.end_cap = named_code(*v, cap_names);
    if (auto v = primitive.find("join")) a.line_join = named_code(*v, join_names);
    if (auto v = primitive.find("fill_pattern")) a.fill_pattern = static_cast<std::int32_t>(v->integer(0, max_pattern));
    if (auto v = primitive.find("fill_flags")) a.fill_flags = v->int32();
    if (auto v = primitive.find("clip")) a.clip = clip_contours(*v, budget, scale);
    return a;
}

}  // namespace trv8::input
