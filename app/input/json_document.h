#pragma once
// Parsing of the input files' JSON text.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace trv8::input {

// Objects keep the order of their keys, so items are created and written in file order.
using Json = nlohmann::ordered_json;

// Parses `text`. A syntax error raises Input_Error "SOURCE:LINE:COL: ..."; a key given twice in
// one object raises Input_Error naming the key's path, since JSON would silently keep one.
Json parse_json(std::string_view text, const std::string& source_name);

// Indented JSON text for people to read: a list or object short enough for one line is kept on
// one line ([0, 584, 0, 831]), longer ones get a line per entry. Ends with a newline.
std::string json_text(const Json& value);

}  // namespace trv8::input
