#pragma once
// `trv8plot inspect JOB`: the job's pieces, one a line.

#include <filesystem>
#include <ostream>

namespace trv8::app {

int run_inspect(const std::filesystem::path& job, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
