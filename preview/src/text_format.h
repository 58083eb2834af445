// Small formatting helpers for the job summary.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "geometry.h"

namespace trv8::preview {

// Millimetres with one decimal from plotter units.
inline std::string mm_text(double plotter_units)
{
    char text[32];
    // snprintf cuts a text too long for the buffer instead of writing past it.
    std::snprintf(text, sizeof text, "%.1f", plotter_units / kPlotterUnitsPerMm);
    return text;
}

// Rounds to `places` decimals and keeps trailing zeros: 254 gives "254.0", or "254" with no
// places.
inline std::string decimal(double v, int places = 1)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
}

inline std::string joined(const std::vector<std::string>& parts, const std::string& separator = ", ")
{
    std::string s;
    for (const std::string& p : parts) {
        // Tests the text so far, not the position, so empty parts at the front get no separator.
        if (!s.empty()) s += separator;
        s += p;
    }
    return s;
}

// Only exactly 1 takes the singular, so zero reads "0 rows".
inline std::string plural(long long n, const std::string& one, const std::string& many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace trv8::preview
