#include "job_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>

#include "decoder/decoder.h"

namespace trv8::app {

namespace {

constexpr std::size_t kHeadBytes = 4096;

void check_head(const std::string& name, const std::string& bytes) {
    const auto head = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                    std::min(bytes.size(), kHeadBytes));
    if (const auto why = trv8::decoder::why_not_a_job(head)) throw std::runtime_error(name + ": holds no job: " + *why);
}

std::string read_stream(std::istream& in, const std::string& name) {
    std::string bytes;
    char chunk[1 << 16];
    bool checked = false;
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // The first bytes tell a job from anything else before the rest is read.
        if (!checked && bytes.size() >= kHeadBytes) {
            check_head(name, bytes);
            checked = true;
        }
        if (bytes.size() > max_job_bytes)
            throw std::runtime_error(name + ": more than " + std::to_string(max_job_bytes >> 20) +
                                     " MiB; larger jobs are refused");
    }
    if (in.bad()) throw std::runtime_error(name + ": read failed: " + std::strerror(errno));
    if (!checked) check_head(name, bytes);
    return bytes;
}

}  // namespace

std::string job_name(const std::filesystem::path& job) {
    return job == "-" ? std::string("standard input") : job.string();
}

std::string read_job(const std::filesystem::path& job) {
    if (job == "-") return read_stream(std::cin, job_name(job));
    std::ifstream in(job, std::ios::binary);
    if (!in) throw std::runtime_error(job.string() + ": cannot be read: " + std::strerror(errno));
    return read_stream(in, job_name(job));
}

}  // namespace trv8::app
