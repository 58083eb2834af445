#pragma once
// Configuration JSON onto a plotter definition.

#include "host/definition.h"
#include "json_node.h"

namespace trv8::input {

// Applies the sections of `root` to `definition`, whose parts must all be present. A field
// given replaces the definition's value; a field left out keeps it. Lists and maps (pens,
// custom, capabilities.custom, capabilities.media_sizes, capabilities.res_color_mem) are
// replaced whole. Throws Input_Error for anything it cannot use.
void apply_configuration(const Json_Node& root, HT_Std_Plotter_Definition& definition);

}  // namespace trv8::input
