// The page being painted: a cairo surface of the sheet at the preview resolution, made when the
// first mark is painted so that the page frame written before it decides its size. The picture
// shows the paper printed side up with its leading edge at the bottom and its width across.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "plot_frame.h"
#include "preview/picture.h"

namespace trv8::preview {

class Canvas {
public:
    // Throws PreviewError for a resolution out of range.
    explicit Canvas(double dpi);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The context with its matrix set from sheet plotter units to pixels, or null once the
    // page has ended. Throws PreviewError when the sheet needs too many pixels.
    cairo_t* paint_context(const PlotFrame& frame);
    bool started() const { return cr_ != nullptr; }

    // Mirrored printing flips the picture across the paper; it is read before the first mark.
    bool set_mirror(bool on);
    void end_page() { ended_ = true; }
    bool marks_after_end() const { return marks_after_end_; }

    // What stopped cairo from painting, if anything did.
    std::string problem() const;

    double pixels_per_plotter_unit() const { return dpi_ / kPlotterUnitsPerInch; }
    // The thinnest line a printer prints is one dot; a preview pixel stands for that dot.
    double thinnest_line() const { return 1 / pixels_per_plotter_unit(); }

    // The page as painted, a blank sheet when nothing was.
    Picture take_picture(const PlotFrame& frame);

private:
    void create(const PlotFrame& frame);

    double dpi_;
    bool mirror_ = false;
    bool ended_ = false;
    bool marks_after_end_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace trv8::preview
