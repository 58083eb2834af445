#pragma once
// A raster page as the driver's images: the lines PAPPL hands over, top line first, are
// gathered into strips of rows, and each strip that is not blank is drawn as one shared image
// at its place in the printable area as soon as it is complete. So a page never lies in memory
// whole: one strip does. Strips are whole multiples of 16 rows counted from the bottom of the
// printable area, where the plotter starts each raster, so the driver's 16-row dither matrix
// runs on across strip boundaries. What falls outside the printable area (the unprintable
// border of the page) is left out.

#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "picture.h"

namespace trv8::printer_app {

// How the page's lines are coded.
enum class Line_Format { gray_8, black_8, black_1, rgb_24 };

struct Page_Geometry {
    int page_width = 0, page_height = 0;      // pixels of the raster page
    int window_width = 0, window_height = 0;  // pixels of the printable area
    int left = 0, top = 0;                    // the printable area's first column and row on the page
};

// The printable area of a page of `size_mm` at `dpi` with the model's border.
Page_Geometry page_geometry(int page_width, int page_height, double side_margin_mm, double end_margin_mm,
                            double width_mm, double length_mm, int dpi);

// Rows per strip for a window this wide: about 8 MB of pixels, a multiple of 16.
int strip_rows(int window_width);

class Raster_Page {
public:
    Raster_Page(Picture& picture, const Page_Geometry& geometry, Line_Format format);

    void add_line(unsigned y, const unsigned char* line);
    // Draws what is left of the last strip.
    void finish();

    int strips_drawn() const { return m_strips_drawn; }

private:
    void start_strip(int window_row);
    void flush();

    Picture& m_picture;
    Page_Geometry m_geometry;
    Line_Format m_format;
    int m_strip_rows;
    std::vector<HT_RGB32> m_pixels;  // the strip's rows so far, window_width pixels each
    int m_first_row = -1;            // the strip's first window row (from the top); -1: no strip
    int m_rows = 0;
    bool m_ink = false;              // the strip holds a pixel that is not white
    int m_strips_drawn = 0;
};

}  // namespace trv8::printer_app
