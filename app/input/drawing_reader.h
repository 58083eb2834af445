#pragma once
// Drawing JSON into primitives.

#include <filesystem>

#include "input/drawing.h"
#include "json_node.h"

namespace trv8::input {

// The primitives of the document `root`. Throws Input_Error.
std::vector<Primitive> read_primitives(const Json_Node& root, const std::filesystem::path& base_dir,
                                       const Drawing_Limits& limits);

}  // namespace trv8::input
