/*
 * Renders the test page into a cairo image in memory, encodes it as a PNG and returns the file's
 * path in the caller's buffer. print_test_page takes the model name from the printer's driver data
 * and puts the printer's ID into the file name, so two printers do not share a file while a
 * repeated test replaces the printer's earlier one.
 */
#include "test_page.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace trv8::printer_app {

namespace {

// A portrait page at 100 pixels an inch of an A-series proportion; PAPPL fits it to the media.
constexpr int page_width = 1000, page_height = 1414;

void draw_page(cairo_t* cr, const std::string& model_name) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, 20, 20, page_width - 40, page_height - 40);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // The lines run from x = 100 to 900 and from y = 100 to 1300, inside the frame; they gather in
    // one path that a single stroke draws.
    for (int x = 100; x < page_width - 20; x += 100) {
        cairo_move_to(cr, x, 20);
        cairo_line_to(cr, x, page_height - 20);
    }
    for (int y = 100; y < page_height - 20; y += 100) {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, page_width - 20, y);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        // Step 0 is black and step 15 is white. The patches join without gaps from x = 100 to 900
        // and cover the grid beneath them.
        double level = i / 15.0;
        cairo_set_source_rgb(cr, level, level, level);
        cairo_rectangle(cr, 100 + i * 50, 1100, 50, 150);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 6);
    for (int r = 50; r <= 300; r += 50) {
        cairo_arc(cr, page_width / 2.0, 650, r, 0, 2 * M_PI);
        // Stroking inside the loop empties the path; otherwise cairo would join each circle to the
        // next with a line.
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 56);
    cairo_move_to(cr, 100, 200);
    cairo_show_text(cr, (model_name + " test page").c_str());
}

}  // namespace

bool write_test_page(const std::filesystem::path& file, const std::string& model_name) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_width, page_height);
    cairo_t* cr = cairo_create(surface);
    draw_page(cr, model_name);
    cairo_destroy(cr);
    // A surface or context that cairo could not create is an object in an error state that ignores
    // drawing, so this one status also covers earlier failures of the surface.
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

const char* print_test_page(pappl_printer_t* printer, char* buffer, std::size_t bufsize) {
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    const std::filesystem::path file = std::filesystem::path(papplGetTempDir()) /
                                       ("trv8-testpage-" + std::to_string(papplPrinterGetID(printer)) + ".png");
    if (!write_test_page(file, data.make_and_model)) {
        papplLogPrinter(printer, PAPPL_LOGLEVEL_ERROR, "Cannot write the test page %s.", file.c_str());
        return nullptr;
    }
    std::snprintf(buffer, bufsize, "%s", file.c_str());
    return buffer;
}

}  // namespace trv8::printer_app
