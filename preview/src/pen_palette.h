// HP-GL/2 pens: the number of pens (NP), the colour range (CR), pen colours (PC), pen widths
// (PW) and their unit (WU).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "preview/picture.h"

namespace trv8::preview {

class PenPalette {
public:
    PenPalette();
    void initialize();

    void set_count(std::span<const double> values);  // NP
    void set_colour_range(std::span<const double> values);  // CR
    void set_colour(std::span<const double> values);  // PC
    void set_width(std::span<const double> values);  // PW
    void set_width_unit(std::span<const double> values);  // WU

    // A pen number as the printer reads it: numbers past the palette wrap round to 1 and up.
    int pen(long number) const;
    Rgb colour(int pen) const;
    // Width in plotter units; relative widths (WU1) are percent of the P1-P2 diagonal.
    double width(int pen, double diagonal) const;

private:
    struct Width {
        double value = 0.35;  // millimetres, or percent of the diagonal
        bool relative = false;
    };
    Rgb scaled(double r, double g, double b) const;

    int count_ = 8;
    double range_[6] = {0, 255, 0, 255, 0, 255};
    std::vector<Rgb> colours_;
    std::vector<Width> widths_;
    bool relative_unit_ = false;
};

}  // namespace trv8::preview
