/*
 * Holds the pen colours and widths that drawing looks up by pen number. Both tables always have
 * room for the largest palette, so changing the count never resizes them, and pen() folds any
 * number into the current count first. Colours are scaled by the range in force when they are set,
 * so a later range change leaves them alone.
 */
#include "pen_palette.h"

#include <algorithm>
#include <cmath>

#include "default_colours.h"
#include "geometry.h"

namespace trv8::preview {

namespace {

constexpr int kMaxPens = 32768;
constexpr double kDefaultWidthMm = 0.35;
constexpr double kDefaultWidthPercent = 0.1;
constexpr double kDefaultRange[6] = {0, 255, 0, 255, 0, 255};  // black and white per component

}  // namespace

PenPalette::PenPalette()
{
    initialize();
}

void PenPalette::initialize()
{
    count_ = 8;
    std::copy_n(kDefaultRange, 6, range_);
    colours_.assign(kMaxPens, Rgb{0, 0, 0});
    for (int p = 0; p < 8; ++p) colours_[p] = default_colour(p);
    relative_unit_ = false;
    widths_.assign(kMaxPens, Width{kDefaultWidthMm, false});
}

void PenPalette::set_count(std::span<const double> v)
{
    // The lower limit of 2 keeps count_ - 1 above zero for the remainder in pen().
    count_ = v.empty() ? 8 : std::clamp(static_cast<int>(std::lround(v[0])), 2, kMaxPens);
    // A new count puts all colours back to their defaults but leaves the widths as they are.
    for (int p = 0; p < kMaxPens; ++p) colours_[p] = default_colour(p);
}

void PenPalette::set_colour_range(std::span<const double> v)
{
    if (v.size() < 6) {
        std::copy_n(kDefaultRange, 6, range_);
        return;
    }
    std::copy_n(v.begin(), 6, range_);
}

Rgb PenPalette::scaled(double r, double g, double b) const
{
    const auto one = [&](double v, int k) {
        const double black = range_[2 * k], white = range_[2 * k + 1];
        // An empty range counts as black instead of dividing by zero. With a range of 0 to 100, a
        // value of 50 gives 0.5 and so 128.
        const double t = white == black ? 0 : (v - black) / (white - black);
        return static_cast<std::uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
    };
    return {one(r, 0), one(g, 1), one(b, 2)};
}

void PenPalette::set_colour(std::span<const double> v)
{
    if (v.empty()) {
        for (int p = 0; p < kMaxPens; ++p) colours_[p] = default_colour(p);
        return;
    }
    const int p = pen(std::lround(v[0]));
    // With fewer than four values the pen returns to its default colour.
    colours_[p] = v.size() >= 4 ? scaled(v[1], v[2], v[3]) : default_colour(p);
}

void PenPalette::set_width(std::span<const double> v)
{
    // Each width remembers the unit it was given in, since width() converts it only when asked.
    const Width w{v.empty() ? (relative_unit_ ? kDefaultWidthPercent : kDefaultWidthMm) : std::fabs(v[0]),
                  relative_unit_};
    if (v.size() >= 2)
        widths_[pen(std::lround(v[1]))] = w;
    else
        std::fill(widths_.begin(), widths_.end(), w);
}

void PenPalette::set_width_unit(std::span<const double> v)
{
    relative_unit_ = !v.empty() && std::lround(v[0]) == 1;
    // A change of unit sets every pen to the default width in the new unit.
    std::fill(widths_.begin(), widths_.end(),
              Width{relative_unit_ ? kDefaultWidthPercent : kDefaultWidthMm, relative_unit_});
}

int PenPalette::pen(long number) const
{
    if (number < 0) return 0;
    if (number < count_) return static_cast<int>(number);
    // Pen 0 is left out of the wrap: with 8 pens, 8 becomes 1, 14 becomes 7 and 15 becomes 1
    // again.
    return static_cast<int>((number - 1) % (count_ - 1) + 1);
}

Rgb PenPalette::colour(int p) const
{
    return colours_[pen(p)];
}

double PenPalette::width(int p, double diagonal) const
{
    const Width& w = widths_[pen(p)];
    return w.relative ? w.value / 100 * diagonal : w.value * kPlotterUnitsPerMm;
}

}  // namespace trv8::preview
