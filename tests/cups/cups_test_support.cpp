/*
 * Makes the inputs of the CUPS tests and reads their output back. The PPD folder and the filter's
 * path are fixed at compile time by macros. Drawings are returned as JSON text for the caller to
 * save with write_file(), while write_pdf() writes its document straight to disk. A printed job
 * goes through read_bytes() into the decoder.
 */
#include "cups_test_support.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace trv8::test {

fs::path ppd_path(const std::string& model_entry) {
    std::string name = model_entry;
    // tolower() is defined only for unsigned char values and EOF, hence the parameter type.
    // "TRV8_3100" leads to trv8_3100.ppd.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return fs::path(TRV8_PPD_DIR) / (name + ".ppd");
}

std::vector<fs::path> all_ppds() {
    std::vector<fs::path> ppds;
    for (const auto& entry : fs::directory_iterator(TRV8_PPD_DIR))
        if (entry.path().extension() == ".ppd") ppds.push_back(entry.path());
    // A directory is listed in no particular order; sorting makes the result the same on each run.
    std::sort(ppds.begin(), ppds.end());
    return ppds;
}

fs::path filter_dir() { return fs::path(TRV8_CUPS_FILTER).parent_path(); }

std::vector<std::string> filter_files() {
    return {"trv8-cups", "libtrv8host.so", "TRV8_x64_10.hdi", "TRV8_x64_10Res.dll", "TRV8_x64_10.DRC"};
}

std::string small_drawing() {
    return R"({"primitives": [
  {"type": "polyline", "points": [[100, 100], [5000, 100], [5000, 7000], [100, 7000], [100, 100]]},
  {"type": "polyline", "points": [[200, 200], [4000, 6000]]},
  {"type": "polyline", "points": [[300, 900], [3000, 900], [3000, 2900]]}
]})";
}

std::string long_drawing(const fs::path& image) {
    std::ostringstream text;
    text << "{\"primitives\": [\n";
    for (int i = 0; i < 40; ++i)
        text << (i ? ",\n" : "") << "{\"type\": \"shared_image\", \"file\": \"" << image.string()
             << "\", \"position\": [0, 19000], \"size\": [13000, 19000]}";
    text << "\n]}\n";
    return text.str();
}

void write_pdf(const fs::path& path, int pages) {
    // A cairo PDF surface is measured in points, 72 to the inch, so 297 mm becomes about 841.9.
    constexpr double points_per_mm = 72 / 25.4, width = 297 * points_per_mm, height = 420 * points_per_mm;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 0.5 * points_per_mm);
    for (int page = 0; page < pages; ++page) {
        cairo_rectangle(cr, 20 * points_per_mm, 20 * points_per_mm, 257 * points_per_mm, 380 * points_per_mm);
        cairo_move_to(cr, 20 * points_per_mm, 20 * points_per_mm);
        // The diagonal ends at 100 mm on the first page and 150 mm on the second, so the pages can
        // be told apart.
        cairo_line_to(cr, (100 + 50 * page) * points_per_mm, 400 * points_per_mm);
        cairo_stroke(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // The surface writes the end of the PDF when its last reference goes, so the file is complete
    // only after this.
    cairo_surface_destroy(surface);
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<decoder::Piece> read_job(const fs::path& path) { return decoder::decode(read_bytes(path)); }

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace trv8::test
