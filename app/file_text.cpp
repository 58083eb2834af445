/*
 * Reads a whole file or standard input into a string and refuses input over a size limit. Failures
 * are thrown as std::runtime_error with the source's name in front, ready to be shown to the user.
 */
#include "file_text.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "host/regular_file.h"

namespace trv8::app {

namespace {

// Adds the MiB figure only for whole multiples: 268435456 gives "268435456 bytes (256 MiB)", 1000
// just "1000 bytes".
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
    // The last, short read fails but still delivers characters, hence the gcount test: 70000 bytes
    // arrive as 65536 and then 4464.
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each chunk, so endless input is stopped at most one chunk past the limit.
        if (text.size() > max_bytes) refuse_size("standard input", "more than " + limit_text(max_bytes), max_bytes);
    }
    if (std::cin.bad()) throw std::runtime_error(std::string("standard input: read failed: ") + std::strerror(errno));
    return text;
}

}  // namespace

// Only the exact path "-" means standard input; a file of that name can be given as "./-".
std::string read_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    return path == "-" ? read_standard_input(max_bytes) : read_file(path, max_bytes);
}

std::string read_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::string text, reason;
    switch (HT_Read_Regular_File(path.string(), max_bytes, text, reason)) {
        case HT_File_Read::read: return text;
        case HT_File_Read::cannot_be_read: throw std::runtime_error(path.string() + ": cannot be read: " + reason);
        case HT_File_Read::too_large: break;
    }
    throw std::runtime_error(path.string() + ": " + reason);
}

}  // namespace trv8::app
