// What the HP-GL/2 and RTL interpreters share: the canvas, the page frame, the ink, the pen
// position and the log.
#pragma once

#include <cairo.h>

#include "canvas.h"
#include "command_log.h"
#include "geometry.h"
#include "ink.h"
#include "plot_frame.h"

namespace trv8::preview {

struct Page {
    Page(double dpi, PageTarget& target) : canvas(dpi, target) {}

    Canvas canvas;
    PlotFrame frame;
    Ink ink;
    Point pen;  // the HP-GL/2 pen, sheet coordinates
    CommandLog log;
};

// One painting operation: saves the context, clips HP-GL/2 marks to the soft-clip window, and
// restores the context when it ends. cr() is null when nothing may be painted (after the page).
class PaintScope {
public:
    PaintScope(Page& page, bool clip_to_window);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    cairo_t* cr() const { return cr_; }

private:
    cairo_t* cr_;
};

}  // namespace trv8::preview
