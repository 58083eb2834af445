// HP-GL/2 fill types (FT) and the anchor corner (AC), resolved to what is painted on the sheet.
#pragma once

#include <span>

#include "geometry.h"
#include "plot_frame.h"
#include "preview/picture.h"

namespace trv8::preview {

struct FillPaint {
    enum class Kind { Solid, Hatch, CrossHatch } kind = Kind::Solid;
    Rgb colour;
    double spacing = 0;  // between hatch lines, plotter units
    double angle = 0;  // of the hatch lines on the sheet, radians
    Point anchor;  // a hatch line passes through it
    double line_width = 0;  // of the hatch lines
};

class FillStyle {
public:
    FillStyle() = default;
    void initialize() { *this = FillStyle{}; }

    enum class Outcome { Known, Approximated, Unknown };
    Outcome set_type(std::span<const double> values);  // FT
    void set_anchor(Point sheet) { anchor_ = sheet; }  // AC
    int type() const { return type_; }

    FillPaint paint(Rgb pen_colour, double pen_width, const PlotFrame& frame) const;

private:
    int type_ = 1;
    double hatch_spacing_[2] = {0, 0};  // FT3, FT4, user units; 0 for 1 % of the diagonal
    double hatch_angle_[2] = {0, 0};  // degrees
    double shading_ = 100;  // FT10 percent
    int pcl_pattern_ = 1;  // FT21, 1 to 6
    Point anchor_;
};

}  // namespace trv8::preview
