// The stroke font labels are drawn in: the Hershey simplex Roman glyphs, as strokes of points in
// font units with the baseline at 0, y up, and the glyph's centre line at x = 0.
#pragma once

#include <string_view>
#include <vector>

#include "geometry.h"

namespace trv8::preview {

struct Glyph {
    double left = 0, right = 0;  // the glyph's side bearings
    std::vector<std::vector<Point>> strokes;
};

class StrokeFont {
public:
    // Reads glyphs in the Hershey "jhf" form, one a line (a long glyph may go on over lines):
    // the first glyph is the space, the rest follow in ASCII order.
    explicit StrokeFont(std::string_view jhf);
    static const StrokeFont& simplex();

    // Font units from the baseline to the top of a capital letter.
    static constexpr double kCapHeight = 21;
    // Font units across the body of a typical glyph.
    static constexpr double kBodyWidth = 16;

    // A printable ASCII character, or null for one the font does not hold.
    const Glyph* glyph(unsigned char c) const;

private:
    std::vector<Glyph> glyphs_;
};

}  // namespace trv8::preview
