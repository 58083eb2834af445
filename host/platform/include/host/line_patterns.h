#pragma once
// The host's line patterns by host pattern number, reached through the HEIDI global. Drivers
// read a pattern's length; the standard line routine draws the patterns as dash pieces.

#include <cstdint>
#include <span>

// A pattern's definition: its length in hundredths of an inch, then the drawn and blank parts
// of one period alternately, drawn first, in percent of that length. A drawn part of 0 is a dot.
using HT_Line_Pattern_Definition = std::span<const std::int16_t>;

class HT_Heidi_Globals {
public:
    static constexpr int solid_line_pattern = 0;
    // The definition of `number`; empty for solid and for numbers the host does not define.
    HT_Line_Pattern_Definition line_pattern(int number) const;
    // Numbers from 0 to line_pattern_count() - 1 are defined (0 being solid).
    int line_pattern_count() const;
};

extern const HT_Heidi_Globals HEIDI;
