#pragma once
// The values of a configuration that choose one of the model's options — its paper size, paper
// source, output tray and end emulation — must be options the model has: the driver would
// otherwise send nothing for them, and the plot would come from the wrong tray or at the wrong
// size without a word.

#include <string>

#include "host/definition.h"
#include "json_node.h"

namespace trv8::input {

// Checks the values `root` gives against the model of `definition` (to which they have been
// applied); `model_name` names the model in the message, beside its Device_ID. Throws
// Input_Error naming the key, the model and the values it offers.
void check_model_offers(const Json_Node& root, const HT_Std_Plotter_Definition& definition,
                        const std::string& model_name);

}  // namespace trv8::input
