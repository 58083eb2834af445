#pragma once
// What pen colours become on the plotter, and the pen numbers of the physical-pen configuration.

#include <string_view>

#include "host/geometry.h"

struct Pen_RGB {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Pen_RGB&, const Pen_RGB&) = default;
};

// The colour written for a pen: unchanged, or with `gray` one luminance gray
// (30 R + 59 G + 11 B) / 100 for all three components unless they are already equal.
Pen_RGB pen_output_color(HT_RGB32 color, bool gray);

// A physical pen's number: its name read as a decimal number, as strtol would (leading blanks
// and a sign allowed, reading stops at the first non-digit); 0 when there is no number.
long pen_number(std::u16string_view name);
