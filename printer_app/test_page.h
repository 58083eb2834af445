#pragma once
// The printer's test page: a PNG drawn for its model (frame, title, gray ramp, circles and a
// line grid), written to PAPPL's temporary folder and printed through the raster path.

#include <pappl/pappl.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace trv8::printer_app {

// Draws the page for a model name; false when the file cannot be written.
bool write_test_page(const std::filesystem::path& file, const std::string& model_name);

// PAPPL's test-page callback: the file to print, or null.
const char* print_test_page(pappl_printer_t* printer, char* buffer, std::size_t bufsize);

}  // namespace trv8::printer_app
