/*
 * Reads a colour as exactly three integers, with a failure naming the list or the component at
 * fault.
 */
#include "json_values.h"

namespace trv8::input {

HT_RGB32 rgb_color(const Json_Node& node) {
    node.expect_array(3, 3, "[red, green, blue], each 0 to 255");
    // integer() has refused anything outside 0 to 255, so the cast loses nothing.
    auto component = [&](std::size_t i) { return static_cast<std::uint8_t>(node.element(i).integer(0, 255)); };
    return HT_RGB32::rgb(component(0), component(1), component(2));
}

}  // namespace trv8::input
