#pragma once
// PWG raster and URF (Apple raster) pages as IPP Everywhere clients send them.

#include <filesystem>
#include <string>

namespace printer_app_test {

struct Pwg_Page {
    std::string media = "iso_a4_210x297mm";
    int dpi = 300;
    std::string type = "sgray_8";  // or "srgb_8"
    // A black block, in fractions of the page from its top-left corner.
    double left = 0.25, top = 0.25, right = 0.5, bottom = 0.5;
};

// Writes a one-page PWG raster file; false when it cannot.
bool write_pwg_page(const std::filesystem::path& file, const Pwg_Page& page);

// Writes the page as a one-page URF file, encoded here rather than by CUPS, whose reader PAPPL
// uses: "UNIRAST\0", the page count, a 32-byte page header, then each line as a repeat count
// and runs of pixels (PackBits-like). Gray pages only; false when it cannot.
bool write_urf_page(const std::filesystem::path& file, const Pwg_Page& page);

}  // namespace printer_app_test
