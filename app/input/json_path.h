#pragma once
// JSON paths as the error messages write them: media.copies, primitives[3].points[2].

#include <cstddef>
#include <string>
#include <string_view>

namespace trv8::input {

std::string member_path(std::string_view parent, std::string_view key);
std::string element_path(std::string_view parent, std::size_t index);

}  // namespace trv8::input
