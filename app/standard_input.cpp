/*
 * Reads an input whole, from a file or from standard input.
 */
#include "standard_input.h"

#include <iostream>
#include <stdexcept>

#include "file_text.h"

namespace trv8::app {

std::string read_input(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    if (!is_standard_input(path)) return read_file(path, max_bytes);
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and fails, so the byte count is tested as well. With
    // 70000 bytes the reads give 65536, then 4464 with the stream failed, then 0, which ends the
    // loop.
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each chunk, so endless input is stopped at most one chunk past the limit.
        if (text.size() > max_bytes)
            throw std::runtime_error("standard input: more than " + std::to_string(max_bytes) +
                                     " bytes; inputs larger than that are refused");
    }
    // End of input also ends the loop, so only the bad state marks a real read error.
    if (std::cin.bad()) throw std::runtime_error("standard input: read failed");
    return text;
}

std::string input_name(const std::filesystem::path& path) {
    return is_standard_input(path) ? "standard input" : path.string();
}

}  // namespace trv8::app
