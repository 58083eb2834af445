#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace trv8::app {

// The most a configuration or drawing file may hold. Parsing takes several times a file's size
// in memory, so a larger file is refused before it is read.
inline constexpr std::uintmax_t max_input_file_bytes = std::uintmax_t{256} << 20;

// The whole regular file; throws std::runtime_error naming the file and the reason, also when it
// is not a regular file (a FIFO, a device) or holds more than `max_bytes`.
std::string read_file(const std::filesystem::path& path,
                      std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

// The same for an input file that may be "-": then standard input, read to its end.
std::string read_input_file(const std::filesystem::path& path,
                            std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

}  // namespace trv8::app
