/*
 * Keeps the page state of a plot and builds the transforms from it: user units go to the frame
 * through the scaling, and the frame goes to the sheet through the rotation. The matrices are
 * worked out afresh on each call, so a change of state takes effect at once. The window is the
 * exception: it is converted to frame units when set, so later scaling does not move it.
 */
#include "plot_frame.h"

#include <algorithm>
#include <cmath>

namespace trv8::preview {

namespace {

// Without PS the sheet is the largest the preview is made for, A0 across.
constexpr double kDefaultLength = 1189 * kPlotterUnitsPerMm;
constexpr double kDefaultWidth = 841 * kPlotterUnitsPerMm;

}  // namespace

PlotFrame::PlotFrame()
{
    set_plot_size(kDefaultLength, kDefaultWidth);
}

void PlotFrame::set_plot_size(double length, double width)
{
    length_ = std::fabs(length);
    width_ = std::fabs(width);
    p1_ = {0, 0};
    // Needs the new length and width, so it comes after them. Rotation and scaling stay in force.
    p2_ = frame_size();
    window_.reset();
}

Point PlotFrame::sheet_size() const
{
    return {std::max(length_, width_), std::min(length_, width_)};
}

bool PlotFrame::set_rotation(int degrees)
{
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return false;
    rotation_ = degrees;
    return true;
}

Point PlotFrame::frame_size() const
{
    const Point s = sheet_size();
    // A quarter turn swaps the extents: a 1000 x 600 sheet has a 600 x 1000 frame.
    return (rotation_ == 90 || rotation_ == 270) ? Point{s.y, s.x} : s;
}

void PlotFrame::set_scaling_points(std::span<const double> v)
{
    if (v.size() < 2) {
        p1_ = {0, 0};
        p2_ = frame_size();
        return;
    }
    // Taken before P1 is overwritten, so that P2 can follow it. With P1 at (0, 0) and P2 at (1000,
    // 600), new values 100, 50 move P2 to (1100, 650).
    const Point offset = p2_ - p1_;
    p1_ = {v[0], v[1]};
    p2_ = v.size() >= 4 ? Point{v[2], v[3]} : p1_ + offset;
}

void PlotFrame::set_scaling_points_relative(std::span<const double> v)
{
    const Point f = frame_size();
    if (v.size() < 2) {
        set_scaling_points({});
        return;
    }
    const Point offset = p2_ - p1_;
    p1_ = {f.x * v[0] / 100, f.y * v[1] / 100};
    p2_ = v.size() >= 4 ? Point{f.x * v[2] / 100, f.y * v[3] / 100} : p1_ + offset;
}

bool PlotFrame::set_scaling(std::span<const double> v)
{
    if (v.empty()) {
        scaling_ = Scaling::Off;
        return true;
    }
    if (v.size() < 4) return false;
    const int type = v.size() >= 5 ? static_cast<int>(v[4]) : 0;
    if (type == 2) {
        // For this type the second and fourth values are factors, and a zero would flatten an
        // axis.
        if (v[1] == 0 || v[3] == 0) return false;
        scaling_ = Scaling::PointFactor;
    } else {
        // Equal limits would make user_to_frame() divide by zero.
        if (v[0] == v[1] || v[2] == v[3]) return false;
        scaling_ = type == 1 ? Scaling::Isotropic : Scaling::Anisotropic;
        left_ = v.size() >= 6 ? v[5] : 50;
        bottom_ = v.size() >= 7 ? v[6] : 50;
    }
    // Stored only once all checks have passed, so a refused command leaves the old scaling whole.
    std::copy_n(v.begin(), 4, sc_);
    return true;
}

void PlotFrame::set_window(std::span<const double> v)
{
    if (v.size() < 4) {
        window_.reset();
        return;
    }
    const cairo_matrix_t m = user_to_frame();
    const Point a = apply(m, {v[0], v[1]});
    const Point b = apply(m, {v[2], v[3]});
    // Sorted, because the corners may come in any order and the scaling may mirror an axis.
    window_ = Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void PlotFrame::initialize()
{
    // Rotation goes first, as frame_size() depends on it.
    rotation_ = 0;
    p1_ = {0, 0};
    p2_ = frame_size();
    defaults();
}

void PlotFrame::defaults()
{
    scaling_ = Scaling::Off;
    window_.reset();
}

cairo_matrix_t PlotFrame::user_to_frame() const
{
    cairo_matrix_t m;
    switch (scaling_) {
    case Scaling::Off: cairo_matrix_init_identity(&m); break;
    case Scaling::Anisotropic: {
        const double sx = (p2_.x - p1_.x) / (sc_[1] - sc_[0]);
        const double sy = (p2_.y - p1_.y) / (sc_[3] - sc_[2]);
        // The offset puts the user minimum on P1. With P1 at 0, P2 at 1000 and limits 2 to 12, the
        // factor is 100 and the offset -200, so 2 lands on 0 and 12 on 1000.
        cairo_matrix_init(&m, sx, 0, 0, sy, p1_.x - sc_[0] * sx, p1_.y - sc_[2] * sy);
        break;
    }
    case Scaling::Isotropic: {
        // The same factor on both axes, the smaller one; the room left over is shared out as
        // the left and bottom percentages say.
        const double fx = (p2_.x - p1_.x) / (sc_[1] - sc_[0]);
        const double fy = (p2_.y - p1_.y) / (sc_[3] - sc_[2]);
        // For a 1000 x 600 area and limits 0 to 10 on both axes, the factors are 100 and 60, so 60
        // is used. That leaves 400 spare along X, and at 50 percent the drawing starts 200 in. The
        // signs are put back below, so mirrored axes stay mirrored.
        const double s = std::min(std::fabs(fx), std::fabs(fy));
        const double sx = std::copysign(s, fx);
        const double sy = std::copysign(s, fy);
        const double spare_x = (p2_.x - p1_.x) - sx * (sc_[1] - sc_[0]);
        const double spare_y = (p2_.y - p1_.y) - sy * (sc_[3] - sc_[2]);
        cairo_matrix_init(&m, sx, 0, 0, sy, p1_.x + spare_x * left_ / 100 - sc_[0] * sx,
                          p1_.y + spare_y * bottom_ / 100 - sc_[2] * sy);
        break;
    }
    case Scaling::PointFactor:
        // P2 plays no part here: the first and third values give the user point that falls on P1,
        // the others the plotter units per user unit.
        cairo_matrix_init(&m, sc_[1], 0, 0, sc_[3], p1_.x - sc_[0] * sc_[1], p1_.y - sc_[2] * sc_[3]);
        break;
    }
    return m;
}

cairo_matrix_t PlotFrame::frame_to_sheet() const
{
    // Turning the axes counter-clockwise moves the origin so that the sheet stays in the
    // positive quadrant: to the lower right for 90, the upper right for 180, the upper left
    // for 270.
    const Point s = sheet_size();
    cairo_matrix_t m;
    switch (rotation_) {
    // Frame point (x, y) lands on (s.x - y, x).
    case 90: cairo_matrix_init(&m, 0, 1, -1, 0, s.x, 0); break;
    case 180: cairo_matrix_init(&m, -1, 0, 0, -1, s.x, s.y); break;
    case 270: cairo_matrix_init(&m, 0, -1, 1, 0, 0, s.y); break;
    default: cairo_matrix_init_identity(&m); break;
    }
    return m;
}

cairo_matrix_t PlotFrame::user_to_sheet() const
{
    const cairo_matrix_t a = user_to_frame();
    const cairo_matrix_t b = frame_to_sheet();
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &a, &b);  // a first, then b
    return m;
}

Point PlotFrame::to_sheet(Point user) const
{
    return apply(user_to_sheet(), user);
}

Point PlotFrame::to_user(Point sheet) const
{
    cairo_matrix_t m = user_to_sheet();
    // The matrix cannot be inverted when, for instance, P1 and P2 share a coordinate under SC
    // limits; the sheet point then comes back unchanged.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return sheet;
    return apply(m, sheet);
}

Point PlotFrame::user_distance_to_sheet(Point d) const
{
    // A distance takes the scaling and rotation but not the offset.
    return apply_to_distance(user_to_sheet(), d);
}

double PlotFrame::diagonal() const
{
    return std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
}

double PlotFrame::user_x_unit() const
{
    // user_to_frame() never rotates, so xx is the whole X factor; its sign only tells of
    // mirroring.
    return std::fabs(user_to_frame().xx);
}

std::optional<Box> PlotFrame::window() const
{
    if (!window_) return std::nullopt;
    const cairo_matrix_t m = frame_to_sheet();
    const Point a = apply(m, {window_->x0, window_->y0});
    const Point b = apply(m, {window_->x1, window_->y1});
    // Sorted again, since a rotation can swap which corner is the lower one.
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace trv8::preview
