#pragma once
// The JSON files under data/ that the program carries inside itself, compiled in at build time.

#include <string_view>

namespace trv8::input {

std::string_view embedded_default_configuration();  // data/default_config.json
std::string_view embedded_sample_drawing();         // data/sample_drawing.json

}  // namespace trv8::input
