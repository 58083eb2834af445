#pragma once
// `trv8plot preview JOB -o OUTPUT [--dpi N] [--page N]` and `trv8plot plot --preview PICTURE.png`:
// the job as the printer would print it. OUTPUT is one page's PNG, a pattern with %d for a PNG
// of every page (page-%d.png), or a PDF of every page (job.pdf); JOB "-" is standard input.

#include <filesystem>
#include <optional>
#include <ostream>

namespace trv8::app {

// Writes the pictures, each beside its destination and renamed into place when complete, and one
// line per picture to `out` (file, size, resolution); commands the preview does not know and
// what it drew approximately go to `err`, once each. Returns 0, or 1 with a message on `err`.
int run_preview(const std::filesystem::path& job, const std::filesystem::path& output, int dpi,
                std::optional<int> page, std::ostream& out, std::ostream& err);
// The first page as PNG.
int run_preview(const std::filesystem::path& job, const std::filesystem::path& png, int dpi, std::ostream& out,
                std::ostream& err);

}  // namespace trv8::app
