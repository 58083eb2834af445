/*
 * Stores the parameters of label commands and turns them into lengths and unit vectors only when
 * metrics() is called. Relative sizes and directions are kept as given, so they follow P1 and P2
 * as the frame holds them at that call. The last size command decides which of three sources
 * size_in_frame() reads, and the extra spacing is applied on top of its result.
 */
#include "label_style.h"

#include <cmath>

namespace trv8::preview {

namespace {

constexpr double kPlotterUnitsPerCm = 400;
constexpr double kPointsPerInch = 72;
// A character's cell is half as wide again as its body, and a line twice a capital's height.
constexpr double kCellPerWidth = 1.5;
constexpr double kLinePerHeight = 2;
// A stick font's capitals stand about 0.7 of its point size.
constexpr double kCapPerPointSize = 0.7;
// SR's sizes without parameters: percent of P2 - P1.
constexpr double kDefaultRelativeWidth = 0.75;
constexpr double kDefaultRelativeHeight = 1.5;

// NaN, infinities and magnitudes from 1e9 up are refused, so the arithmetic in metrics() starts
// from finite numbers.
bool usable(double v)
{
    return std::isfinite(v) && std::fabs(v) < 1e9;
}

}  // namespace

void LabelStyle::set_absolute_size(std::span<const double> v)
{
    // Without two usable values the size goes back to the selected font's pitch and height. With
    // them, 0.2 cm is stored as 80 plotter units.
    if (v.size() >= 2 && usable(v[0]) && usable(v[1])) {
        size_kind_ = Size::Absolute;
        size_[0] = v[0] * kPlotterUnitsPerCm;
        size_[1] = v[1] * kPlotterUnitsPerCm;
    } else {
        size_kind_ = Size::Font;
    }
}

void LabelStyle::set_relative_size(std::span<const double> v)
{
    const bool given = v.size() >= 2 && usable(v[0]) && usable(v[1]);
    size_kind_ = Size::Relative;
    size_[0] = given ? v[0] : kDefaultRelativeWidth;
    size_[1] = given ? v[1] : kDefaultRelativeHeight;
}

bool LabelStyle::set_direction(std::span<const double> v, bool relative)
{
    if (v.empty()) {
        relative_direction_ = relative;
        direction_[0] = 1;
        direction_[1] = 0;
        return true;
    }
    // A zero vector points nowhere, so it is refused and the earlier direction stays.
    if (v.size() < 2 || !usable(v[0]) || !usable(v[1]) || (v[0] == 0 && v[1] == 0)) return false;
    relative_direction_ = relative;
    direction_[0] = v[0];
    direction_[1] = v[1];
    return true;
}

void LabelStyle::set_slant(std::span<const double> v)
{
    slant_ = !v.empty() && usable(v[0]) ? v[0] : 0;
}

bool LabelStyle::set_origin(std::span<const double> v)
{
    const long n = v.empty() ? 1 : std::lround(v[0]);
    const bool valid = (n >= 1 && n <= 9) || (n >= 11 && n <= 19) || n == 21;
    if (valid) origin_ = static_cast<int>(n);
    return valid;
}

void LabelStyle::set_extra_space(std::span<const double> v)
{
    extra_[0] = !v.empty() && usable(v[0]) ? v[0] : 0;
    extra_[1] = v.size() >= 2 && usable(v[1]) ? v[1] : 0;
}

void LabelStyle::define_font(std::span<const double> v, bool alternate)
{
    Font& font = fonts_[alternate ? 1 : 0];
    if (v.empty()) {
        font = Font{};
        return;
    }
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        const long kind = std::lround(v[k]);
        const double value = v[k + 1];
        // The pitch is a divisor in size_in_frame(), so zero and negative values are passed over
        // and the font keeps its old value.
        if (!(value > 0) || !usable(value)) continue;
        if (kind == 3) font.pitch = value;
        if (kind == 4) font.height = value;
    }
}

Point LabelStyle::size_in_frame(const PlotFrame& frame) const
{
    switch (size_kind_) {
    case Size::Absolute: return {size_[0], size_[1]};
    case Size::Relative: {
        const Point span = frame.p2() - frame.p1();
        // With P1 and P2 10000 by 8000 units apart, the defaults give 75 wide and 120 high. The
        // absolute span keeps swapped points from making a size negative.
        return {size_[0] / 100 * std::fabs(span.x), size_[1] / 100 * std::fabs(span.y)};
    }
    case Size::Font: break;
    }
    const Font& font = fonts_[alternate_ ? 1 : 0];
    // The pitch describes a whole cell, so dividing by kCellPerWidth leaves the body; metrics()
    // multiplies it back for the advance.
    return {kPlotterUnitsPerInch / font.pitch / kCellPerWidth,
            font.height / kPointsPerInch * kPlotterUnitsPerInch * kCapPerPointSize};
}

Point LabelStyle::direction_in_frame(const PlotFrame& frame) const
{
    Point d{direction_[0], direction_[1]};
    if (relative_direction_) {
        const Point span = frame.p2() - frame.p1();
        // The span keeps its sign here, so swapped points turn the label. A direction of 1,1 over
        // 10000 by 5000 becomes 100,50.
        d = {d.x * span.x / 100, d.y * span.y / 100};
    }
    const double length = std::hypot(d.x, d.y);
    return length > 0 ? d * (1 / length) : Point{1, 0};
}

LabelMetrics LabelStyle::metrics(const PlotFrame& frame) const
{
    LabelMetrics m;
    const Point size = size_in_frame(frame);
    m.width = size.x;
    m.height = size.y;
    m.advance = size.x * kCellPerWidth * (1 + extra_[0]);
    m.line = size.y * kLinePerHeight * (1 + extra_[1]);
    m.slant = slant_;
    m.along = direction_in_frame(frame);
    // A quarter turn counterclockwise from the baseline: 1,0 gives 0,1.
    m.up = {-m.along.y, m.along.x};
    m.origin = origin_;
    return m;
}

}  // namespace trv8::preview
