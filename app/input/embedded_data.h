#pragma once
// The files under data/ that the program carries inside itself, compiled in at build time.

#include <span>
#include <string_view>

namespace trv8::input {

std::string_view embedded_default_configuration();  // data/default_config.json
std::string_view embedded_sample_drawing();         // data/sample_drawing.json

// A file the sample drawing names, by its name there (relative to data/).
struct Embedded_File {
    std::string_view name;
    std::span<const unsigned char> bytes;
};
// Every image file of the sample drawing.
std::span<const Embedded_File> embedded_sample_files();

}  // namespace trv8::input
