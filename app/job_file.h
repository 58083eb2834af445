#pragma once
// Reading a plotter job for `inspect` and `preview`: a file, or standard input for "-".

#include <cstdint>
#include <filesystem>
#include <string>

namespace trv8::app {

// The most of a job held in memory; a larger one is refused with its size.
inline constexpr std::uintmax_t max_job_bytes = std::uintmax_t{256} << 20;

// The job's bytes. Throws std::runtime_error naming the file and the reason: it cannot be read,
// it is larger than max_job_bytes, or it holds no job (a picture, a document), the last told
// from its first bytes before the rest is read.
std::string read_job(const std::filesystem::path& job);

// How the job is named in messages: its path, or "standard input".
std::string job_name(const std::filesystem::path& job);

}  // namespace trv8::app
