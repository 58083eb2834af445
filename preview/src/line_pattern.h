// HP-GL/2 line types: LT selects one (fixed or adaptive, with a pattern length), UL redefines
// the patterns. Patterns are dash and gap lengths in percent of the pattern length.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace trv8::preview {

// A line type resolved to sheet lengths.
struct LineDash {
    bool solid = true;
    bool dots_only = false;  // type 0: a dot at every point, no lines
    bool adaptive = false;  // negative type: the pattern fits each vector a whole number of times
    std::vector<double> segments;  // dash, gap, dash, ... in plotter units
};

class LinePattern {
public:
    LinePattern();
    void initialize();

    bool set_type(std::span<const double> values);  // LT; false for a type out of range
    bool define(std::span<const double> values);  // UL; false for a definition out of range

    // `diagonal` is the P1-P2 distance, `line_width` the pen width (both plotter units): a dash
    // of length 0 is printed as a dot the width of the pen.
    LineDash resolve(double diagonal, double line_width) const;

private:
    struct Selection {
        int type = 0;
        bool solid = true;
        double length = 4;  // percent of the diagonal, or millimetres
        bool in_mm = false;
    };

    std::array<std::vector<double>, 8> patterns_;
    Selection current_, previous_;
};

}  // namespace trv8::preview
