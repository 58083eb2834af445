/*
 * Collects raster rows in a Cairo image surface, the band, and paints it onto the page as one
 * transformed rectangle when it is full, when the row width changes, at a gap or at the end.
 * next_row_ is the image row expected next, while band_first_row_ and band_rows_ tell which rows
 * are waiting. finish must run before destruction, since the destructor frees the band without
 * painting it.
 */
#include "raster_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trv8::preview {

namespace {

constexpr long kBandPixels = 4L << 20;  // 16 MB of pixels at a time

}  // namespace

RasterImage::RasterImage(const RasterPlacement& placement, long first_row, std::optional<long> max_rows)
    : placement_(placement), max_rows_(max_rows), next_row_(first_row)
{
}

RasterImage::~RasterImage()
{
    if (band_) cairo_surface_destroy(band_);
}

void RasterImage::new_band(int width)
{
    if (band_) cairo_surface_destroy(band_);
    band_width_ = width;
    // The width cannot be zero here, as both callers turn empty rows away first. A width of 1000
    // gives 4194 rows; a width of 10 would give 419430 and is held to 32767, Cairo's limit for an
    // image side.
    band_capacity_ = static_cast<int>(std::clamp(kBandPixels / width, 1L, 32767L));
    band_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, band_width_, band_capacity_);
    band_rows_ = 0;
    band_first_row_ = next_row_;
}

void RasterImage::add_row(std::span<const std::uint32_t> pixels, Page& page)
{
    if (pixels.empty()) {
        skip_rows(1, page);
        return;
    }
    if (max_rows_ && next_row_ >= *max_rows_) return;
    const int width = static_cast<int>(pixels.size());
    // Waiting rows must share one width and be consecutive, because a single matrix places them
    // all.
    if (band_ && (width != band_width_ || band_rows_ == band_capacity_ || band_first_row_ + band_rows_ != next_row_))
        paint_band(page);
    if (!band_ || width != band_width_) new_band(width);
    if (band_rows_ == 0) band_first_row_ = next_row_;
    cairo_surface_flush(band_);
    unsigned char* row = cairo_image_surface_get_data(band_) +
                         static_cast<std::ptrdiff_t>(band_rows_) * cairo_image_surface_get_stride(band_);
    std::memcpy(row, pixels.data(), pixels.size() * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(band_);
    ++band_rows_;
    ++next_row_;
}

void RasterImage::add_rows(std::span<const std::uint32_t> pixels, long count, Page& page)
{
    // With a limit of 100 and next_row_ at 90, a count of 40 becomes 10; once skips have passed
    // the limit, the count is negative and nothing is painted.
    if (max_rows_) count = std::min(count, *max_rows_ - next_row_);
    if (count <= 0) return;
    if (pixels.empty()) {
        skip_rows(count, page);
        return;
    }
    if (count == 1) {
        add_row(pixels, page);
        return;
    }
    if (band_ && band_rows_ > 0) paint_band(page);
    new_band(static_cast<int>(pixels.size()));
    cairo_surface_flush(band_);
    std::memcpy(cairo_image_surface_get_data(band_), pixels.data(), pixels.size() * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(band_);
    band_rows_ = 1;
    band_first_row_ = next_row_;
    // Advanced before painting, because paint_band takes the new band_first_row_ from it.
    next_row_ += count;
    paint_band(page, count);
}

void RasterImage::skip_rows(long count, Page& page)
{
    if (count <= 0) return;
    // Skipped rows print nothing; the band painted so far goes before the gap.
    if (band_ && band_rows_ > 0) paint_band(page);
    next_row_ += count;
}

void RasterImage::finish(Page& page)
{
    if (band_ && band_rows_ > 0) paint_band(page);
}

Point RasterImage::next_row_origin() const
{
    return placement_.origin + placement_.row_step * static_cast<double>(next_row_);
}

void RasterImage::paint_band(Page& page, long rows)
{
    // One stored row with a count of 40 gives a stretch of 40, so 40 equal rows need only one in
    // memory.
    const double stretch = rows > 0 ? static_cast<double>(rows) / band_rows_ : 1;
    PaintScope scope(page, false);  // the soft-clip window holds HP-GL/2 only
    cairo_t* cr = scope.cr();
    const RasterPlacement& p = placement_;
    cairo_matrix_t m;
    const Point corner = p.origin + p.row_step * static_cast<double>(band_first_row_);
    cairo_matrix_init(&m, p.pixel_step.x, p.pixel_step.y, p.row_step.x * stretch, p.row_step.y * stretch, corner.x,
                      corner.y);
    if (cr && invertible(m)) {
        cairo_set_operator(cr, page.ink.merge ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
        cairo_transform(cr, &m);
        // Only the rows received belong to the band; the view ends there so that padding applies.
        cairo_surface_t* rows = cairo_surface_create_for_rectangle(band_, 0, 0, band_width_, band_rows_);
        cairo_set_source_surface(cr, rows, 0, 0);
        // The source pattern holds its own reference to the surface.
        cairo_surface_destroy(rows);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        // Edge pixels repeat outward, so that neighbouring bands meet without a seam.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Below one device pixel per raster pixel, samples must be blended; from one upwards,
        // nearest keeps pixel edges sharp.
        const double pixels_per_raster_pixel =
            std::hypot(p.pixel_step.x, p.pixel_step.y) * page.canvas.pixels_per_plotter_unit();
        cairo_pattern_set_filter(pattern, pixels_per_raster_pixel >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_rectangle(cr, 0, 0, band_width_, band_rows_);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_fill(cr);
    }
    band_rows_ = 0;
    band_first_row_ = next_row_;
}

}  // namespace trv8::preview
