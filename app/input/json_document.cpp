/*
 * Turns JSON text into a document, or into an Input_Error that says where and why it failed. Both
 * parse_json forms go through parse, which feeds the library's events to a Json_Builder and then
 * takes either its document or its recorded syntax error. Exceptions thrown inside the builder,
 * such as a refused key or a cancellation, pass through without being reworded here.
 */
#include "json_document.h"

#include <algorithm>

#include "input/input_error.h"
#include "json_builder.h"

namespace trv8::input {

namespace {

// Line and column (in characters) of the 1-based byte offset a parse error reports.
std::string position_of(std::string_view text, std::size_t byte) {
    // The byte before the reported one ends the count, so in "{\n x" byte 4 gives 2:2. Byte 0
    // gives 1:1, and an offset past the text, as at an unexpected end, is held to its size.
    std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line, line_start = i + 1;
    std::size_t column = 1;
    for (std::size_t i = line_start; i < end; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;  // skip UTF-8 continuation bytes
    return std::to_string(line) + ":" + std::to_string(column);
}

// The library's message without its "[json.exception...] parse error at line L, column C: "
// lead, which the position replaces.
std::string reason_of(std::string text) {
    if (auto p = text.find("] "); p != std::string::npos) text.erase(0, p + 2);
    // Only syntax errors carry this second lead; a number overflow message loses just its
    // bracketed part.
    if (text.starts_with("parse error")) {
        if (auto p = text.find(": "); p != std::string::npos) text.erase(0, p + 2);
    }
    return text;
}

Json parse(std::string_view text, const std::string& source_name, const Json_Limits& limits,
           const Json_List_Handler* list) {
    Json_Builder builder(source_name, limits, list);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.document());
    const Json_Builder::Syntax_Error& error = builder.syntax_error();
    if (error.byte) throw Input_Error(source_name + ":" + position_of(text, *error.byte) + ": " + reason_of(error.message));
    throw Input_Error(source_name + ": " + reason_of(error.message));
}

}  // namespace

void check_cancelled(const std::function<bool()>& cancelled) {
    if (cancelled && cancelled()) throw Input_Cancelled("cancelled while the file was read");
}

Json parse_json(std::string_view text, const std::string& source_name, const Json_Limits& limits) {
    return parse(text, source_name, limits, nullptr);
}

Json parse_json(std::string_view text, const std::string& source_name, const Json_Limits& limits,
                const Json_List_Handler& list) {
    return parse(text, source_name, limits, &list);
}

}  // namespace trv8::input
