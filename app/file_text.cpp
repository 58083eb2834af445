#include "file_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace trv8::app {

namespace {

std::string limit_text(std::uintmax_t max_bytes) {
    std::string text = std::to_string(max_bytes) + " bytes";
    if (max_bytes % (std::uintmax_t{1} << 20) == 0) text += " (" + std::to_string(max_bytes >> 20) + " MiB)";
    return text;
}

// `size` says how large the file is, as far as it is known.
[[noreturn]] void refuse_size(const std::filesystem::path& path, const std::string& size, std::uintmax_t max_bytes) {
    throw std::runtime_error(path.string() + ": " + size + "; files larger than " + limit_text(max_bytes) +
                             " are refused");
}

}  // namespace

namespace {

std::string read_standard_input(std::uintmax_t max_bytes) {
    std::string text;
    char chunk[1 << 16];
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > max_bytes) refuse_size("standard input", "more than " + limit_text(max_bytes), max_bytes);
    }
    if (std::cin.bad()) throw std::runtime_error(std::string("standard input: read failed: ") + std::strerror(errno));
    return text;
}

}  // namespace

std::string read_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    return path == "-" ? read_standard_input(max_bytes) : read_file(path, max_bytes);
}

std::string read_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read: " + std::strerror(errno));
    // A regular file is refused by its size before anything is read; whatever else it is (a
    // pipe, a device) is refused once it has given more than the limit.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (!error && size > max_bytes) refuse_size(path, std::to_string(size) + " bytes", max_bytes);
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > max_bytes) refuse_size(path, "more than " + limit_text(max_bytes), max_bytes);
    }
    if (in.bad()) throw std::runtime_error(path.string() + ": read failed: " + std::strerror(errno));
    return text;
}

}  // namespace trv8::app
