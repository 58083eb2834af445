#pragma once
// The pages a user chooses: "1-3,7".

#include <string_view>
#include <vector>

namespace trv8::import {

// The page numbers of a list of pages and ranges ("1-3,7"), in the order given. Throws
// std::invalid_argument with a message saying what was expected.
std::vector<int> parse_page_ranges(std::string_view text);

}  // namespace trv8::import
