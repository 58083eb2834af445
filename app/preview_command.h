#pragma once
// `trv8plot preview JOB -o PICTURE.png [--dpi N]` and `trv8plot plot --preview PICTURE.png`:
// the job as the printer would print its first page.

#include <filesystem>
#include <ostream>

namespace trv8::app {

// Writes the PNG and one line to `out` (picture, size, resolution); commands the preview does
// not know and what it drew approximately go to `err`, once each. Returns 0, or 1 with a
// message on `err`.
int run_preview(const std::filesystem::path& job, const std::filesystem::path& png, int dpi, std::ostream& out,
                std::ostream& err);

}  // namespace trv8::app
