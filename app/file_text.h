#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trv8::app {

// The whole file; throws std::runtime_error naming the file and the reason.
std::string read_file(const std::filesystem::path& path);

}  // namespace trv8::app
