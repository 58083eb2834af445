#pragma once
// A colour cube: `levels` values per component, every combination once, for installing into a
// palette. Element i has red level i / levels², green level (i / levels) % levels and blue level
// i % levels (red varies slowest), so a 6-level cube runs black, (0,0,51), ... , white.
//
// A component's value at level k of n levels is round(255 × (k / (n − 1))^(1 / gamma)): with
// gamma 1.0 the levels are evenly spaced, 6 levels giving 0, 51, 102, 153, 204, 255.

#include <cstdint>

#include "host/geometry.h"

class HT_Color_Cube {
public:
    // No flags are defined; anything but 0 fails validation.
    HT_Color_Cube(int levels, double gamma, int flags);

    // The first palette entry filled (0 unless set) and the number of cube elements installed
    // (levels³ unless set).
    void set_start_index(int index) { m_start = index; }
    void set_count(int count) { m_count = count; }
    int start_index() const { return m_start; }
    int count() const { return m_count; }
    int levels() const { return m_levels; }

    // True when the cube can be installed as set: 2 to 256 levels, a positive gamma, no flags,
    // and a count of 1 to levels³ elements that fits the palette from the start index.
    bool validate() const;

    std::uint8_t level_value(int level) const;
    HT_RGB32 color(int element) const;  // alpha 255

private:
    int m_levels;
    double m_gamma;
    int m_flags;
    int m_start = 0;
    int m_count;
};

// The value of step k of an n-step ramp from 0 to 255 under `gamma`, as described above; shared
// by the cube's levels and the gray ramp's steps.
std::uint8_t HT_Ramp_Value(int step, int steps, double gamma);
