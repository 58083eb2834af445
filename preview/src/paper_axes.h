// Where the paper runs on the sheet. The paper comes out leading edge first; raster rows are
// printed across it from that edge on, so RTL has axes of its own that RO does not turn.
#pragma once

#include "geometry.h"
#include "plot_frame.h"

namespace trv8::preview {

struct PaperAxes {
    Point across;  // unit step from one raster pixel to the next
    Point along;  // unit step from one raster row to the next, away from the leading edge
    Point corner;  // where the first pixel of the first row lies at the leading edge
};

inline PaperAxes paper_axes(const PlotFrame& frame)
{
    const Point s = frame.sheet_size();
    // Seen printed side up with the leading edge at the bottom, rows climb from that edge and
    // pixels run from the right edge to the left: the PCL axes turned half a turn.
    if (frame.x_along_paper()) return {{0, 1}, {1, 0}, {0, 0}};
    return {{-1, 0}, {0, 1}, {s.x, 0}};
}

}  // namespace trv8::preview
