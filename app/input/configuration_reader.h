#pragma once
// Configuration JSON onto a plotter definition.

#include <string>

#include "host/definition.h"
#include "json_node.h"

namespace trv8::input {

// Applies the sections of `root` to `definition`, whose parts must all be present. A field
// given replaces the definition's value; a field left out keeps it. Lists and maps (pens,
// custom, capabilities.custom, capabilities.media_sizes, capabilities.res_color_mem) are
// replaced whole; "custom" changes the items it names. A size, source, tray or end emulation the
// model (`model_name`, for messages) lacks is refused. Throws Input_Error for anything it cannot use.
void apply_configuration(const Json_Node& root, HT_Std_Plotter_Definition& definition,
                         const std::string& model_name = {});

}  // namespace trv8::input
