/*
 * Supplies the surface for each page and disposes of it when the page ends, in three ways: a whole
 * picture, a band of rows, or a page of one PDF document. Each begin_page() is answered by an
 * end_page() with the surface it returned. The PDF target keeps one surface across its pages and
 * also needs finish() after the last of them.
 */
#include "page_target.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace trv8::preview {

namespace {

constexpr double kPdfPointsPerInch = 72;

}  // namespace

PictureTarget::PictureTarget(int wanted, PageSink sink) : wanted_(wanted), sink_(std::move(sink)) {}

cairo_surface_t* PictureTarget::begin_page(int width, int height, double dpi)
{
    dpi_ = dpi;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // The reason is copied before the surface that reports it is destroyed.
        const std::string reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        throw PreviewError("cannot make the preview picture: " + reason);
    }
    return surface;
}

void PictureTarget::end_page(cairo_surface_t* page, int number)
{
    cairo_surface_flush(page);
    Picture picture(page, dpi_);
    // The sink must see the picture first, since keeping it moves it away.
    if (sink_) sink_(number, picture);
    if (number == wanted_) kept_ = std::move(picture);
}

BandTarget::BandTarget(int page, int first_row, long long pixel_budget, BandSink sink)
    : page_(page), first_row_(first_row), budget_(pixel_budget), sink_(std::move(sink))
{
}

cairo_surface_t* BandTarget::begin_page(int width, int height, double)
{
    // No page number is passed in, so begun_ counts the pages; it has to keep step with the number
    // end_page() receives.
    if (!taken(++begun_)) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    band_ = Band{begun_, nullptr, 0, width, height};
    // A budget of 1000000 pixels at width 3000 gives 333 rows, or fewer if the page ends sooner. A
    // budget below one row still gives one, and the inner max keeps the upper bound from falling
    // under the lower when first_row_ lies past the page.
    band_.row_count = static_cast<int>(std::clamp<long long>(budget_ / width, 1, std::max(1, height - first_row_)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, band_.row_count);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        throw PreviewError("cannot make a band of the preview picture: " + reason);
    }
    // The band's first row is the picture's row first_row.
    cairo_surface_set_device_offset(surface, 0, -first_row_);
    return surface;
}

void BandTarget::end_page(cairo_surface_t* page, int number)
{
    if (taken(number)) {
        cairo_surface_flush(page);
        band_.rows = page;
        try {
            // The rows are only lent to the sink, as the surface is released right after the call,
            // also when the sink throws.
            sink_(band_);
        } catch (...) {
            cairo_surface_destroy(page);
            throw;
        }
    }
    cairo_surface_destroy(page);
}

PdfTarget::PdfTarget(const std::filesystem::path& destination) : destination_(destination), file_(destination) {}

PdfTarget::~PdfTarget()
{
    // Destroying the document can still write through file_, which exists until this body has
    // ended.
    if (document_) cairo_surface_destroy(document_);
}

cairo_surface_t* PdfTarget::begin_page(int width, int height, double dpi)
{
    // Painted in pixels of the preview resolution; the device scale turns them into points.
    const double scale = kPdfPointsPerInch / dpi;
    // The first page creates the document, and later ones set their own size before anything is
    // painted on them. At 300 dpi the scale is 0.24, so 3000 pixels become 720 points.
    if (!document_)
        document_ = cairo_pdf_surface_create_for_stream(write_to_atomic_file, &file_, width * scale, height * scale);
    else
        cairo_pdf_surface_set_size(document_, width * scale, height * scale);
    cairo_surface_set_device_scale(document_, scale, scale);
    if (cairo_surface_status(document_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(destination_.string() + ": cannot make the document: " +
                                 cairo_status_to_string(cairo_surface_status(document_)));
    // The extra reference is the one end_page() drops; document_ keeps its own for the next page.
    return cairo_surface_reference(document_);
}

void PdfTarget::end_page(cairo_surface_t* page, int)
{
    cairo_surface_show_page(page);
    cairo_surface_destroy(page);
}

void PdfTarget::finish()
{
    if (document_) {
        // Finishing writes out the rest of the PDF, so it has to come before the status check and
        // the commit.
        cairo_surface_finish(document_);
        const cairo_status_t status = cairo_surface_status(document_);
        if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
            throw std::runtime_error(destination_.string() + ": cannot be written: " + cairo_status_to_string(status));
    }
    file_.commit();
}

}  // namespace trv8::preview
