/*
 * Turns page rows into shared images drawn through a Picture, one strip at a time, which limits
 * the pixels held at once. page_geometry places the printable window within the page; add_line
 * drops rows outside it, converts the others into the open strip and flushes the strip when it is
 * full; finish flushes what is left. m_first_row is -1 while no strip is open, and strips without
 * ink are not drawn.
 */
#include "raster_page.h"

#include <algorithm>

#include "host/image.h"
#include "input/drawing.h"

namespace trv8::printer_app {

namespace {

constexpr std::size_t strip_bytes = 8u << 20;
constexpr int dither_rows = 16;

int rounded(double v) { return static_cast<int>(v + 0.5); }

HT_RGB32 pixel(Line_Format format, const unsigned char* line, int x) {
    switch (format) {
        case Line_Format::gray_8: return HT_RGB32::rgb(line[x], line[x], line[x]);
        case Line_Format::black_8: {
            // Here 255 is full ink, so it is inverted into brightness.
            const auto v = static_cast<std::uint8_t>(255 - line[x]);
            return HT_RGB32::rgb(v, v, v);
        }
        case Line_Format::black_1: {
            // The leftmost pixel is the highest bit: x = 10 is mask 0x20 of byte 1.
            const bool ink = (line[x / 8] & (0x80 >> (x % 8))) != 0;
            return ink ? HT_RGB32::rgb(0, 0, 0) : HT_RGB32::rgb(255, 255, 255);
        }
        case Line_Format::rgb_24: return HT_RGB32::rgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
    }
    return HT_RGB32::rgb(255, 255, 255);
}

bool white(const HT_RGB32& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

std::int32_t image_kind(Line_Format format) {
    switch (format) {
        case Line_Format::black_1: return HT_IMAGE_KIND_TWO_LEVEL;
        case Line_Format::rgb_24: return HT_IMAGE_KIND_COLOR;
        default: return HT_IMAGE_KIND_GRAY;
    }
}

}  // namespace

Page_Geometry page_geometry(int page_width, int page_height, double side_margin_mm, double end_margin_mm,
                            double width_mm, double length_mm, int dpi) {
    Page_Geometry g;
    g.page_width = page_width;
    g.page_height = page_height;
    // As the driver sizes its window: the printable area at the resolution, rounded.
    g.window_width = rounded((width_mm - 2 * side_margin_mm) * dpi / 25.4);
    g.window_height = rounded((length_mm - 2 * end_margin_mm) * dpi / 25.4);
    g.left = rounded(side_margin_mm * dpi / 25.4);
    g.top = rounded(end_margin_mm * dpi / 25.4);
    return g;
}

// The rows that fit in 8 MiB, rounded down to a multiple of 16 but at least 16: rows of 40000
// bytes give 209, so 208. A width below 1 counts as 1, which avoids a division by zero.
int strip_rows(int window_width) {
    const std::size_t row_bytes = std::max<std::size_t>(1, static_cast<std::size_t>(window_width)) * sizeof(HT_RGB32);
    const std::size_t rows = strip_bytes / row_bytes / dither_rows * dither_rows;
    return static_cast<int>(std::max<std::size_t>(dither_rows, rows));
}

Raster_Page::Raster_Page(Picture& picture, const Page_Geometry& geometry, Line_Format format)
    : m_picture(picture), m_geometry(geometry), m_format(format), m_strip_rows(strip_rows(geometry.window_width)) {}

void Raster_Page::start_strip(int window_row) {
    m_first_row = window_row;
    m_rows = 0;
    m_ink = false;
    // The strip ends where the rows left below it are a whole number of strips.
    const int below = m_geometry.window_height - window_row;
    // The first strip takes the odd rows: with 2500 rows and strips of 1024 it gets 2499 % 1024 +
    // 1 = 452, then two strips of 1024 follow.
    const int rows = (below - 1) % m_strip_rows + 1;
    m_pixels.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_geometry.window_width),
                    HT_RGB32::rgb(255, 255, 255));
}

void Raster_Page::add_line(unsigned y, const unsigned char* line) {
    const int window_row = static_cast<int>(y) - m_geometry.top;
    if (window_row < 0 || window_row >= m_geometry.window_height) return;
    if (m_first_row < 0) start_strip(window_row);
    // The place comes from m_rows, not from y, so the rows of a strip have to arrive in order and
    // without gaps.
    HT_RGB32* row = m_pixels.data() + static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_geometry.window_width);
    // The page may end before the window does; the columns beyond it stay white.
    const int columns = std::min(m_geometry.window_width, m_geometry.page_width - m_geometry.left);
    for (int x = 0; x < columns; ++x) {
        row[x] = pixel(m_format, line, m_geometry.left + x);
        m_ink = m_ink || !white(row[x]);
    }
    ++m_rows;
    if (static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_geometry.window_width) == m_pixels.size()) flush();
}

void Raster_Page::flush() {
    if (m_first_row < 0) return;
    const int width = m_geometry.window_width, rows = m_rows;
    if (m_ink && rows > 0) {
        auto image = HT_Make<HT_Shared_Image>();
        if (!image) throw std::bad_alloc();
        image->kind = image_kind(m_format);
        image->bitonal = m_format == Line_Format::black_1;
        image->width = image->pixel_width = width;
        image->height = image->pixel_height = rows;
        image->source_x1 = width - 1;
        image->source_y1 = rows - 1;
        // finish can come before the strip is full; the unused rows are cut off.
        m_pixels.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
        image->pixels = std::move(m_pixels);
        input::Drawing strip{"raster page", {}};
        // The strip is placed by its top row, counted from the bottom of the window: with 2500
        // rows, window row 452 lies at 2047.
        input::Primitive primitive{input::Shared_Image{{0, m_geometry.window_height - 1 - m_first_row, 0}, image}, {}, {}};
        strip.primitives.push_back(std::move(primitive));
        m_picture.draw(strip);
        ++m_strips_drawn;
    }
    m_pixels.clear();
    m_first_row = -1;
}

void Raster_Page::finish() { flush(); }

}  // namespace trv8::printer_app
