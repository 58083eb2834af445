#pragma once
// Values both input files write the same way.

#include "host/geometry.h"
#include "json_node.h"

namespace trv8::input {

// [red, green, blue], each 0 to 255; opaque.
HT_RGB32 rgb_color(const Json_Node& node);

}  // namespace trv8::input
