#pragma once
// A plotter definition as configuration JSON.

#include "host/definition.h"
#include "json_document.h"

namespace trv8::input {

// Every section and field the vocabulary has, from the definition's parts; a missing part
// leaves its section out. Custom items without data cannot be written and raise
// std::invalid_argument.
Json configuration_json(const HT_Std_Plotter_Definition& definition);

}  // namespace trv8::input
