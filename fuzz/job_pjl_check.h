#pragma once
// What the PJL of a generated job may hold: the job frame's own lines, and settings whose values
// are the plain words and numbers the option tables and the user code allow. Anything else — a
// line the configuration did not ask for, a second job frame, a quote or control character in a
// value — came from data that reached the job unchecked.

#include <string_view>

namespace trv8::fuzz {

// Answers an empty view when the job's PJL is as the driver writes it, otherwise the first line
// (or piece) that is not.
std::string_view unexpected_pjl(std::string_view job);

}  // namespace trv8::fuzz
