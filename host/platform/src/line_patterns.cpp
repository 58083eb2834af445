// The host's line-pattern table. Patterns 1 to 16 have HP-GL/2 line types of the same shape;
// the patterns above 16 are drawn by the host only.
#include "host/line_patterns.h"

#include <array>

namespace {

// Length (1/100 inch), then drawn/blank parts in percent of the length.
constexpr std::int16_t dashed[] = {50, 60, 40};
// A drawn part of 0 is a dot: here one dot every 0.20 inch, the blank taking the whole length.
constexpr std::int16_t dotted[] = {20, 0, 100};
// Parts alternate drawn and blank, start drawn, end blank and add up to 100, as in every table
// here. Of 0.50 inch this draws 0.26, skips 0.12, sets a dot and skips 0.12.
constexpr std::int16_t dash_dot[] = {50, 52, 24, 0, 24};
constexpr std::int16_t short_dash[] = {25, 25, 75};
constexpr std::int16_t even_dash[] = {25, 50, 50};
constexpr std::int16_t long_dash[] = {50, 75, 25};
// Same percentages as short_dash at twice the length, so the dash grows from 0.0625 to 0.125 inch.
constexpr std::int16_t short_dash_x2[] = {50, 25, 75};
constexpr std::int16_t even_dash_x2[] = {50, 50, 50};
constexpr std::int16_t long_dash_x2[] = {100, 75, 25};
constexpr std::int16_t medium_dash[] = {75, 60, 40};
constexpr std::int16_t dash_short_short[] = {50, 40, 12, 12, 12, 12, 12};
constexpr std::int16_t long_short_dash[] = {50, 70, 10, 10, 10};
constexpr std::int16_t long_dash_dot_dot[] = {75, 70, 10, 0, 10, 0, 10};
constexpr std::int16_t long_dash_dot[] = {50, 80, 10, 0, 10};
constexpr std::int16_t dash_dot_short_dot[] = {75, 50, 10, 0, 10, 10, 10, 0, 10};
constexpr std::int16_t dense_dots[] = {10, 0, 100};
// Host only.
constexpr std::int16_t border[] = {100, 35, 10, 35, 10, 0, 10};
constexpr std::int16_t center[] = {125, 60, 10, 20, 10};
constexpr std::int16_t phantom[] = {125, 56, 8, 10, 8, 10, 8};
constexpr std::int16_t hidden_dense[] = {12, 60, 40};
constexpr std::int16_t dash_triple_dot[] = {75, 40, 12, 0, 12, 0, 12, 0, 24};
constexpr std::int16_t sparse_dots[] = {50, 0, 100};
constexpr std::int16_t double_dash[] = {100, 30, 10, 30, 30};
constexpr std::int16_t sparse_dash[] = {100, 20, 80};

// The index is the pattern number, so the order matters: dashed is 1, dense_dots 16, border 17,
// sparse_dash 24. Entry 0 is an empty definition that keeps the numbering from 1.
constexpr std::array<HT_Line_Pattern_Definition, 25> patterns = {
    HT_Line_Pattern_Definition{}, dashed, dotted, dash_dot, short_dash, even_dash, long_dash,
    short_dash_x2, even_dash_x2, long_dash_x2, medium_dash, dash_short_short, long_short_dash,
    long_dash_dot_dot, long_dash_dot, dash_dot_short_dot, dense_dots,
    border, center, phantom, hidden_dense, dash_triple_dot, sparse_dots, double_dash, sparse_dash,
};

}  // namespace

const HT_Heidi_Globals HEIDI;

// A number outside 0 to 24 gets the same empty definition as number 0. The range is checked before
// the cast, which would turn a negative number into a huge index.
HT_Line_Pattern_Definition HT_Heidi_Globals::line_pattern(int number) const {
    if (number < 0 || number >= line_pattern_count()) return {};
    return patterns[static_cast<std::size_t>(number)];
}

int HT_Heidi_Globals::line_pattern_count() const { return static_cast<int>(patterns.size()); }
