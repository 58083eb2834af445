#pragma once
// The image primitives of the drawing file: their files decoded, placed and made into the host's
// shared images or into rows.

#include "shape_reader.h"

namespace trv8::input {

Shape read_shared_image(const Json_Node& primitive, Shape_Context& context);
Shape read_index_image(const Json_Node& primitive, Shape_Context& context);
Shape read_rgb_image(const Json_Node& primitive, Shape_Context& context);
Shape read_bitonal_image(const Json_Node& primitive, Shape_Context& context);

}  // namespace trv8::input
