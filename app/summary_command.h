#pragma once
// `trv8plot inspect --summary JOB`: the job in words.

#include <filesystem>
#include <ostream>

namespace trv8::app {

int run_summary(const std::filesystem::path& job, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
