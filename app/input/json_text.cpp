/*
 * Lays out JSON by trying each value on one line first and breaking it up only when it does not
 * fit. write calls one_line for that trial, then itself for the entries of a broken list or
 * object, passing down the deeper indent and the column where each entry starts. Widths are
 * counted in bytes.
 */
#include "json_document.h"

namespace trv8::input {

namespace {

constexpr std::size_t line_width = 100;
constexpr int indent_step = 2;

std::string scalar_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The one-line form, with a space after every comma and colon.
std::string one_line(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        for (auto& [key, member] : value.items()) {
            // A size of 1 means only the opening brace is there, so the first member gets no
            // comma.
            if (text.size() > 1) text += ", ";
            text += scalar_text(Json(key)) + ": " + one_line(member);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (const Json& element : value) {
            if (text.size() > 1) text += ", ";
            text += one_line(element);
        }
        return text + "]";
    }
    return scalar_text(value);
}

// `column`: where the value starts on its line, after its indent and key.
void write(const Json& value, int indent, std::size_t column, std::string& out) {
    std::string flat = one_line(value);
    bool fits = column + flat.size() <= line_width;
    // Scalars and empty containers have nothing to break, so they go out flat even past the width.
    // Otherwise a value at column 90 stays on the line with up to 10 bytes of text.
    if (fits || !value.is_structured() || value.empty()) {
        out += flat;
        return;
    }
    const std::string inner(static_cast<std::size_t>(indent + indent_step), ' ');
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto& [key, member] : value.items()) {
        if (!first) out += ",\n";
        first = false;
        std::size_t line_start = out.size();
        out += inner;
        if (object) out += scalar_text(Json(key)) + ": ";
        // The column is what this line already holds: two spaces, "size" in its quotes and the
        // colon with its space make 10.
        write(member, indent + indent_step, out.size() - line_start, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += object ? '}' : ']';
}

}  // namespace

std::string json_text(const Json& value) {
    std::string out;
    write(value, 0, 0, out);
    return out + "\n";
}

}  // namespace trv8::input
