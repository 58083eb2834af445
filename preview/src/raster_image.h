// One RTL raster image being received: its place on the sheet, and the band of rows not yet
// painted. Bands keep memory bounded whatever the image's size.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>

#include "geometry.h"
#include "page.h"

namespace trv8::preview {

struct RasterPlacement {
    Point origin;  // the upper left corner of the first row, sheet coordinates
    Point pixel_step;  // from one pixel to the next along a row
    Point row_step;  // from one row to the next
};

class RasterImage {
public:
    // `first_row` counts rows skipped before the first transfer; rows from `max_rows` on are
    // not printed.
    RasterImage(const RasterPlacement& placement, long first_row, std::optional<long> max_rows);
    ~RasterImage();
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    void add_row(std::span<const std::uint32_t> pixels, Page& page);
    // The same row `count` times, painted at once whatever the count.
    void add_rows(std::span<const std::uint32_t> pixels, long count, Page& page);
    void skip_rows(long count, Page& page);
    void finish(Page& page);

    // Where the row after the last one begins.
    Point next_row_origin() const;
    const RasterPlacement& placement() const { return placement_; }
    int width() const { return band_width_; }  // of the last row received

private:
    // The band's rows, stretched over `rows` rows of the image (its own row count by default).
    void paint_band(Page& page, long rows = 0);
    void new_band(int width);

    RasterPlacement placement_;
    std::optional<long> max_rows_;
    long next_row_;
    cairo_surface_t* band_ = nullptr;
    int band_width_ = 0;
    int band_capacity_ = 0;
    int band_rows_ = 0;
    long band_first_row_ = 0;
};

}  // namespace trv8::preview
