#pragma once
// Input files named "-": standard input, read whole, within the same limit as a file.

#include <cstdint>
#include <filesystem>
#include <string>

namespace trv8::app {

inline bool is_standard_input(const std::filesystem::path& path) { return path == "-"; }

// The text of `path`, or of standard input for "-". Throws std::runtime_error naming it.
std::string read_input(const std::filesystem::path& path, std::uintmax_t max_bytes);

// How messages name the input: the path, or "standard input".
std::string input_name(const std::filesystem::path& path);

}  // namespace trv8::app
