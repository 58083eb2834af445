#pragma once
// The driver module the filter loads: the one beside the filter (a build, or a test's copy),
// else the installed one in the project's lib folder, found from the filter's own place.

#include <filesystem>

namespace trv8::cups {

std::filesystem::path filter_module_path();

}  // namespace trv8::cups
