#pragma once
// The host's fill pattern numbers that have a meaning of their own; the angles of hatch lines
// are counter-clockwise from the x axis of the device.

#include <cstdint>

enum HT_Fill_Pattern : std::int32_t {
    HT_FILL_SOLID = 64,
    HT_FILL_CROSSHATCH = 66,           // lines at 0 and 90 degrees
    HT_FILL_DIAGONAL_CROSSHATCH = 67,  // lines at 45 and 135 degrees
    HT_FILL_HATCH_0 = 68,
    HT_FILL_HATCH_45 = 69,
    HT_FILL_HATCH_135 = 70,
    HT_FILL_HATCH_90 = 72,
};
