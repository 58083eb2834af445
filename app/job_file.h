#pragma once
// A plotter job for `inspect` and `preview`: a file, or standard input for "-", read as a stream
// as often as needed. Standard input, pipes and devices are spooled to a temporary file first.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "decoder/decoder.h"

namespace trv8::app {

// The most standard input or a device may give; a regular file may be any size.
inline constexpr std::uintmax_t max_spooled_job_bytes = std::uintmax_t{4} << 30;

class JobFile {
public:
    // Throws std::runtime_error naming the file and the reason: it cannot be read, it holds no
    // job (a picture, a document: told from its first bytes before the rest is read), or it
    // gives more than max_spooled_job_bytes.
    explicit JobFile(const std::filesystem::path& job);
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    // A stream of the job from its first byte.
    std::unique_ptr<trv8::decoder::ByteSource> open() const;
    // How the job is named in messages: its path, or "standard input".
    const std::string& name() const { return name_; }

private:
    void spool(int from);
    void check_head() const;

    std::string name_;
    int fd_ = -1;
};

}  // namespace trv8::app
