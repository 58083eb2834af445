#pragma once
// Drawing JSON into primitives.

#include "image_files.h"
#include "input/drawing.h"
#include "json_node.h"

namespace trv8::input {

// The primitives of the document `root`. Throws Input_Error.
std::vector<Primitive> read_primitives(const Json_Node& root, const Image_Files& images,
                                       const Drawing_Limits& limits);

}  // namespace trv8::input
