#pragma once
// Reading the configuration's "model" field.

#include "input/model_choice.h"
#include "json_node.h"

namespace trv8::input {

// A model name (a non-empty string) or a Device_ID (a 32-bit integer).
Model_Choice read_model_choice(const Json_Node& node);

}  // namespace trv8::input
