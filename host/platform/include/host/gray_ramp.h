#pragma once
// A gray ramp: `count` grays from black to white for installing into a palette. Step k of n is
// the gray round(255 × (k / (n − 1))^(1 / gamma)), the same curve as a colour cube's levels: with
// gamma 1.0, 32 steps give 0, 8, 16, 25, ... , 247, 255 and 256 steps give 0, 1, ... , 255.

#include "host/geometry.h"

class HT_Gray_Ramp {
public:
    // No flags are defined; anything but 0 fails validation.
    HT_Gray_Ramp(int count, double gamma, int flags);

    void set_start_index(int index) { m_start = index; }  // the first palette entry filled; 0 unless set
    int start_index() const { return m_start; }
    int count() const { return m_count; }

    // True when the ramp can be installed as set: 2 to 256 steps, a positive gamma, no flags,
    // and room in the palette for every step from the start index.
    bool validate() const;

    HT_RGB32 color(int step) const;  // alpha 255

private:
    int m_count;
    double m_gamma;
    int m_flags;
    int m_start = 0;
};
