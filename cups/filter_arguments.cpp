/*
 * Checks the argument count and the copies field, and throws Usage_Error before any job starts.
 */
#include "filter_arguments.h"

#include <charconv>

namespace trv8::cups {

Filter_Arguments parse_filter_arguments(int argc, const char* const* argv) {
    // argc counts the program's name too, so these are five or six arguments.
    if (argc != 6 && argc != 7) throw Usage_Error("usage: trv8-cups job-id user title copies options [file]");
    Filter_Arguments arguments{argv[1], argv[2], argv[3], 1, argv[5], std::nullopt};
    std::string_view copies = argv[4];
    auto [end, ec] = std::from_chars(copies.data(), copies.data() + copies.size(), arguments.copies);
    // The number must use up the text: "2x" stops at the x.
    if (ec != std::errc() || end != copies.data() + copies.size())
        throw Usage_Error("copies: expected a whole number, got \"" + std::string(copies) + "\"");
    if (argc == 7) arguments.file = argv[6];
    return arguments;
}

}  // namespace trv8::cups
