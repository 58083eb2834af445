// How HP-GL/2 labels are shaped: character size (SI, SR, or the font's height and pitch from
// SD), direction (DI, DR), slant (SL), label origin (LO) and extra spacing (ES); resolved
// against the page frame into what lays a label out.
#pragma once

#include <span>

#include "geometry.h"
#include "plot_frame.h"

namespace trv8::preview {

// Frame plotter units; `along` and `up` are unit vectors of the label's baseline and of its
// characters' upright.
struct LabelMetrics {
    double width = 0;    // of a character's body
    double height = 0;   // of a capital letter
    double advance = 0;  // from one character cell to the next
    double line = 0;     // from one line to the next
    double slant = 0;    // tangent of the slant angle
    Point along{1, 0};
    Point up{0, 1};
    int origin = 1;      // LO
};

class LabelStyle {
public:
    void initialize() { *this = LabelStyle{}; }

    void set_absolute_size(std::span<const double> v);  // SI, centimetres
    void set_relative_size(std::span<const double> v);  // SR, percent of P1-P2
    bool set_direction(std::span<const double> v, bool relative);  // DI, DR
    void set_slant(std::span<const double> v);  // SL
    bool set_origin(std::span<const double> v);  // LO
    void set_extra_space(std::span<const double> v);  // ES
    // SD (standard) and AD (alternate): kind, value pairs; pitch (3) and height (4) size labels.
    void define_font(std::span<const double> v, bool alternate);
    void select_font(bool alternate) { alternate_ = alternate; }  // SS, SA

    LabelMetrics metrics(const PlotFrame& frame) const;

private:
    enum class Size { Font, Absolute, Relative };
    struct Font {
        double pitch = 9;     // characters per inch
        double height = 11.5; // points
    };
    Point size_in_frame(const PlotFrame& frame) const;
    Point direction_in_frame(const PlotFrame& frame) const;

    Size size_kind_ = Size::Font;
    double size_[2] = {0, 0};
    bool relative_direction_ = false;
    double direction_[2] = {1, 0};
    double slant_ = 0;
    int origin_ = 1;
    double extra_[2] = {0, 0};
    Font fonts_[2];
    bool alternate_ = false;
};

}  // namespace trv8::preview
