#pragma once
// Custom data of the configuration file: the value of each custom configuration item and each
// custom capability, to and from JSON.

#include <string_view>

#include "host/custom.h"
#include "json_node.h"

namespace trv8::input {

// The data object of the custom configuration item `key`. The JSON value's type decides the
// data type: integer → long, string → string, true/false → boolean, real → double. Every item
// type decision is made here, so that a schema of known keys can take this function's place.
HT_Smart_Pointer<HT_Custom_Data> custom_item_data(std::string_view key, const Json_Node& value);

// The data object of the custom capability `key`: a long, or for a setting of text (UserCode) a
// text when the value is one, as the model data may declare it.
HT_Smart_Pointer<HT_Custom_Data> custom_capability_data(std::string_view key, const Json_Node& value);

// The JSON that reads back to `data`.
Json custom_data_json(const HT_Custom_Data& data);

}  // namespace trv8::input
