#pragma once
// What the CUPS tests share: the generated PPDs, the filter's files, drawings as documents, and
// reading a job back into its pieces.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "decoder/decoder.h"

namespace trv8::test {

std::filesystem::path ppd_path(const std::string& model_entry);  // "TRV8_3100"
std::vector<std::filesystem::path> all_ppds();

// The filter and every file it loads, all in the build's program folder.
std::filesystem::path filter_dir();
std::vector<std::string> filter_files();

// A drawing of a few vectors, and one long enough to be cancelled while it plots: sheet-sized
// copies of the image `image` (an absolute path), seconds of raster rows, quick to read.
std::string small_drawing();
std::string long_drawing(const std::filesystem::path& image);
// A PDF of `pages` A3 portrait pages, each with a frame and a diagonal (cairo's PDF surface).
void write_pdf(const std::filesystem::path& path, int pages);
void write_file(const std::filesystem::path& path, const std::string& text);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
std::vector<decoder::Piece> read_job(const std::filesystem::path& path);

bool contains(const std::vector<std::string>& list, const std::string& item);

}  // namespace trv8::test
