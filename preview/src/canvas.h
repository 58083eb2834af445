// The page being painted: a cairo surface of the sheet at the preview resolution, made by the
// page target when the page's first mark is painted, so that the page frame written before it
// decides its size. The picture shows the paper printed side up with its leading edge at the
// bottom and its width across.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "page_target.h"
#include "plot_frame.h"

namespace trv8::preview {

class Canvas {
public:
    // Throws PreviewError for a resolution out of range.
    Canvas(double dpi, PageTarget& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The context with its matrix set from sheet plotter units to pixels; a page is begun when
    // none is. Throws PreviewError when the sheet needs too many pixels.
    cairo_t* paint_context(const PlotFrame& frame);
    bool started() const { return cr_ != nullptr; }

    // Mirrored printing flips the picture across the paper; it is read before the first mark.
    bool set_mirror(bool on);
    // PG: the page painted so far goes to the target; a page without marks is no page.
    void end_page();
    // Ends the last page, or gives a blank sheet when the job painted none; the page count.
    int finish(const PlotFrame& frame);

    // What stopped cairo from painting, if anything did.
    std::string problem() const;

    double pixels_per_plotter_unit() const { return dpi_ / kPlotterUnitsPerInch; }
    // The thinnest line a printer prints is one dot; a preview pixel stands for that dot.
    double thinnest_line() const { return 1 / pixels_per_plotter_unit(); }

private:
    void create(const PlotFrame& frame);

    double dpi_;
    PageTarget& target_;
    bool mirror_ = false;
    int pages_ = 0;
    std::string problem_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace trv8::preview
