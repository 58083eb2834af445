#include "fill_style.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trv8::preview {

namespace {

// The PCL cross-hatch patterns repeat every 16 dots at 300 dpi.
constexpr double kPclPatternSpacing = 16 * kPlotterUnitsPerInch / 300;

}  // namespace

FillStyle::Outcome FillStyle::set_type(std::span<const double> v)
{
    if (v.empty()) {
        type_ = 1;
        return Outcome::Known;
    }
    const int type = static_cast<int>(std::lround(v[0]));
    switch (type) {
    case 1:
    case 2: type_ = type; return Outcome::Known;
    case 3:
    case 4: {
        const int k = type - 3;
        if (v.size() >= 2) hatch_spacing_[k] = std::fabs(v[1]);
        if (v.size() >= 3) hatch_angle_[k] = v[2];
        type_ = type;
        return Outcome::Known;
    }
    case 10:
        if (v.size() >= 2) shading_ = std::clamp(v[1], 0.0, 100.0);
        type_ = type;
        return Outcome::Known;
    case 21: {
        // The six PCL cross-hatch patterns are hatching at fixed angles and spacing.
        const long pattern = v.size() >= 2 ? std::lround(v[1]) : 1;
        if (pattern < 1 || pattern > 6) return Outcome::Unknown;
        pcl_pattern_ = static_cast<int>(pattern);
        type_ = type;
        return Outcome::Known;
    }
    case 11:
    case 22:
        // Raster fill and PCL patterns need pattern definitions the preview does not keep.
        type_ = type;
        return Outcome::Approximated;
    default: return Outcome::Unknown;
    }
}

FillPaint FillStyle::paint(Rgb pen_colour, double pen_width, const PlotFrame& frame) const
{
    FillPaint p;
    p.colour = pen_colour;
    p.anchor = anchor_;
    p.line_width = pen_width;
    if (type_ == 10) {
        const auto mix = [&](std::uint8_t c) {
            return static_cast<std::uint8_t>(std::lround(255 - (255 - c) * shading_ / 100));
        };
        p.colour = {mix(pen_colour.r), mix(pen_colour.g), mix(pen_colour.b)};
    }
    if (type_ == 21) {
        // Horizontal, vertical, the two diagonals, square and diagonal cross-hatch, in the
        // frame the page is seen in.
        static constexpr double kAngles[6] = {0, 90, 45, 135, 0, 45};
        p.kind = pcl_pattern_ >= 5 ? FillPaint::Kind::CrossHatch : FillPaint::Kind::Hatch;
        p.spacing = kPclPatternSpacing;
        p.angle = (kAngles[pcl_pattern_ - 1] + frame.rotation()) * std::numbers::pi / 180;
    }
    if (type_ == 3 || type_ == 4) {
        const int k = type_ - 3;
        p.kind = type_ == 3 ? FillPaint::Kind::Hatch : FillPaint::Kind::CrossHatch;
        p.spacing = hatch_spacing_[k] > 0 ? hatch_spacing_[k] * frame.user_x_unit() : frame.diagonal() / 100;
        // The angle is measured in the turned coordinate system.
        p.angle = (hatch_angle_[k] + frame.rotation()) * std::numbers::pi / 180;
    }
    return p;
}

}  // namespace trv8::preview
