#pragma once
// Parsing of the input files' JSON text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "input/drawing.h"

namespace trv8::input {

// Objects keep the order of their keys, so items are created and written in file order.
using Json = nlohmann::ordered_json;

// What a document may hold, checked while it is parsed, before the parsed document can exhaust
// memory: every value costs tens of bytes once parsed, and every list or object left open
// holds the parser's record of its keys.
struct Json_Limits {
    std::size_t max_values = Drawing_Limits{}.max_values;  // numbers, texts, lists and objects
    std::size_t max_depth = 64;                             // lists and objects inside one another
};

// Parses `text`. A syntax error raises Input_Error "SOURCE:LINE:COL: ..."; a key given twice in
// one object raises Input_Error naming the key's path, since JSON would silently keep one; so
// does a document beyond the limits, naming the path where it went beyond them.
Json parse_json(std::string_view text, const std::string& source_name, const Json_Limits& limits = {});

// A list of the root object that the parse hands over element by element as each is complete,
// instead of keeping it in the document: a file of a million entries is read in one pass,
// holding one entry at a time.
struct Json_List_Handler {
    std::string_view key;                                      // the root object's member holding the list
    std::function<void(Json&& element, std::size_t index)> take;
    std::function<bool()> cancelled;  // asked now and then; true stops the parse with Input_Cancelled
};

// How often a parse asks whether the user cancelled: every so many values is often enough to
// answer Ctrl-C at once, and the question costs a call.
inline constexpr std::size_t cancel_check_values = 1 << 16;
// Raises Input_Cancelled if `cancelled` (which may be empty) answers true.
void check_cancelled(const std::function<bool()>& cancelled);

// As parse_json, with `list` handed over: the document holds that list empty.
Json parse_json(std::string_view text, const std::string& source_name, const Json_Limits& limits,
                const Json_List_Handler& list);

// Indented JSON text for people to read: a list or object short enough for one line is kept on
// one line ([0, 584, 0, 831]), longer ones get a line per entry. Ends with a newline.
std::string json_text(const Json& value);

}  // namespace trv8::input
