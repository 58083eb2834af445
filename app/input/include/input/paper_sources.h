#pragma once
// The paper sources of a model in words, for messages and the model listing.

#include <cstdint>
#include <string>

namespace trv8::input {

// "P0 (roll 1)", "P4 (roll)", "P3 (sheet feeder 7)": the source's name and what its command selects.
std::string source_words(std::int32_t device_id, std::int32_t source_index);

}  // namespace trv8::input
