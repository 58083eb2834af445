#include "json_path.h"

#include <nlohmann/json.hpp>

namespace trv8::input {

namespace {

// Keys that would make the path ambiguous are written as a quoted subscript.
bool plain_key(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == '.' || c == '[' || c == ']' || c == '"' || c == ' ' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

}  // namespace

std::string member_path(std::string_view parent, std::string_view key) {
    if (!plain_key(key)) return std::string(parent) + "[" + nlohmann::json(std::string(key)).dump() + "]";
    if (parent.empty()) return std::string(key);
    return std::string(parent) + "." + std::string(key);
}

std::string element_path(std::string_view parent, std::size_t index) {
    return std::string(parent) + "[" + std::to_string(index) + "]";
}

}  // namespace trv8::input
