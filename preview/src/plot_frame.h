// The HP-GL/2 page frame: plot size (PS), scaling points (IP, IR), user scaling (SC), rotation
// (RO) and soft-clip window (IW), and the transforms between user units and the sheet.
//
// The sheet is the plot size in plotter units with its X axis along the longer side, origin at
// (0, 0): along the paper's length for a plot at least as long as it is wide, across it
// for a wider plot (the printer turns its axes a quarter turn clockwise for those). RO turns the
// coordinate system counter-clockwise about the sheet; the frame is the turned system, in
// plotter units. User units map onto the frame through P1, P2 and SC.
#pragma once

#include <optional>
#include <span>

#include "geometry.h"

namespace trv8::preview {

class PlotFrame {
public:
    PlotFrame();

    // PS: length along the paper, width across it (plotter units). Resets P1, P2 and the window.
    void set_plot_size(double length, double width);
    double plot_length() const { return length_; }
    double plot_width() const { return width_; }
    Point sheet_size() const;  // extents along the sheet's X and Y axes
    // True when the sheet's X axis runs along the paper (length at least the width).
    bool x_along_paper() const { return length_ >= width_; }

    // RO: 0, 90, 180 or 270; P1, P2 and the window keep their frame coordinates.
    bool set_rotation(int degrees);
    int rotation() const { return rotation_; }
    Point frame_size() const;

    // IP: P1 (and P2) in frame plotter units; without values the corners of the frame.
    void set_scaling_points(std::span<const double> values);
    // IR: P1 (and P2) in percent of the frame.
    void set_scaling_points_relative(std::span<const double> values);
    // SC: false when the values make no usable scaling (the previous one stays).
    bool set_scaling(std::span<const double> values);
    // IW: a window in user units; without values the window is the whole sheet.
    void set_window(std::span<const double> values);
    // IN and DF: default P1, P2 (IN only), no scaling, no window, no rotation (IN only).
    void initialize();
    void defaults();

    // P1 and P2, frame plotter units: relative character sizes and directions.
    Point p1() const { return p1_; }
    Point p2() const { return p2_; }

    cairo_matrix_t user_to_sheet() const;
    cairo_matrix_t frame_to_sheet() const;
    Point to_sheet(Point user) const;
    Point to_user(Point sheet) const;
    Point user_distance_to_sheet(Point user_distance) const;

    // Distance from P1 to P2, plotter units: relative widths, pattern lengths and hatch spacings.
    double diagonal() const;
    // Frame plotter units per user unit along X: hatch spacing in user units.
    double user_x_unit() const;
    // The soft-clip window on the sheet, if one is set.
    std::optional<Box> window() const;

private:
    enum class Scaling { Off, Anisotropic, Isotropic, PointFactor };
    cairo_matrix_t user_to_frame() const;

    double length_ = 0;
    double width_ = 0;
    int rotation_ = 0;
    Point p1_, p2_;
    Scaling scaling_ = Scaling::Off;
    double sc_[4] = {0, 1, 0, 1};  // xmin, xmax (or x factor), ymin, ymax (or y factor)
    double left_ = 50, bottom_ = 50;  // isotropic placement, percent
    std::optional<Box> window_;  // frame plotter units
};

}  // namespace trv8::preview
