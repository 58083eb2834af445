#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "preview/preview.h"

namespace trv8::preview {

namespace {

// Sizes a job may make absurd are written in full up to what fits, else with an exponent
// (never converted to an integer type they could overflow).
std::string millimetres(double plotter_units)
{
    const double mm = plotter_units / kPlotterUnitsPerMm;
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(mm) < 1e12 ? "%.1f" : "%.3g", mm);
    return text;
}

std::string whole_number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(value) < 1e15 ? "%.0f" : "%.3g", value);
    return text;
}

}  // namespace

Canvas::Canvas(double dpi, PageTarget& target) : dpi_(dpi), target_(target)
{
    // Written as a negated range so that NaN is refused too.
    if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) {
        char text[96];
        std::snprintf(text, sizeof text, "resolution %g dpi is outside %g to %g dpi", dpi, kMinDpi, kMaxDpi);
        throw PreviewError(text);
    }
}

Canvas::~Canvas()
{
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

bool Canvas::set_mirror(bool on)
{
    // Once the page is begun its matrix is fixed, so the answer is whether the wanted state is
    // already in force.
    if (started()) return mirror_ == on;
    mirror_ = on;
    return true;
}

void Canvas::create(const PlotFrame& frame)
{
    // The picture shows the paper printed side up, leading edge at the bottom, its width across.
    const Point sheet = frame.sheet_size();
    const bool x_along = frame.x_along_paper();
    const double across = x_along ? sheet.y : sheet.x;
    const double along = x_along ? sheet.x : sheet.y;
    const double k = pixels_per_plotter_unit();
    const double w = std::ceil(across * k);
    const double h = std::ceil(along * k);
    const PixelLimit limit = target_.pixel_limit();
    const bool too_wide = limit != PixelLimit::None && (w > kMaxPictureSide || h > kMaxPictureSide);
    const bool too_many = limit == PixelLimit::SideAndTotal && w * h > double(kMaxPicturePixels);
    if (w < 1 || h < 1 || too_wide || too_many)
        throw PreviewError("the plot size " + millimetres(along) + " x " + millimetres(across) + " mm at " +
                           std::to_string(static_cast<int>(std::lround(dpi_))) + " dpi needs " +
                           whole_number(w) + " x " + whole_number(h) + " pixels; a preview has at most " +
                           (limit == PixelLimit::SideAndTotal ? std::to_string(kMaxPicturePixels) + " pixels and " : "") +
                           std::to_string(kMaxPictureSide) + " on a side: choose a lower resolution");
    surface_ = target_.begin_page(static_cast<int>(w), static_cast<int>(h), dpi_);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    // Sheet to picture: for a long plot the sheet's X axis points up the picture and its Y axis
    // to the left; for a wide one X points right and Y up. Mirroring flips the picture across.
    cairo_matrix_t m;
    if (x_along)
        cairo_matrix_init(&m, 0, -k, -k, 0, sheet.y * k, sheet.x * k);
    else
        cairo_matrix_init(&m, k, 0, 0, -k, 0, sheet.y * k);
    if (mirror_) {
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, -1, 0, 0, 1, across * k, 0);
        cairo_matrix_multiply(&m, &m, &flip);
    }
    cairo_set_matrix(cr_, &m);
    // Marks outside the sheet are lost, as on the printer.
    cairo_rectangle(cr_, 0, 0, sheet.x, sheet.y);
    cairo_clip(cr_);
}

cairo_t* Canvas::paint_context(const PlotFrame& frame)
{
    if (!cr_) create(frame);
    return cr_;
}

void Canvas::end_page()
{
    if (!cr_) return;
    // Read before the context is destroyed, as its status goes with it. Only the first page's
    // problem is kept.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS && problem_.empty())
        problem_ = cairo_status_to_string(cairo_status(cr_));
    cairo_destroy(cr_);
    cr_ = nullptr;
    // The member is cleared before the call, so the destructor leaves the surface to the target
    // even if end_page throws. Pages are numbered from 1.
    cairo_surface_t* page = surface_;
    surface_ = nullptr;
    target_.end_page(page, ++pages_);
}

int Canvas::finish(const PlotFrame& frame)
{
    // Only a job with no page at all gets the blank sheet; a page already ended is enough.
    if (pages_ == 0 && !cr_) create(frame);
    end_page();
    return pages_;
}

std::string Canvas::problem() const
{
    return problem_;
}

}  // namespace trv8::preview
