/*
 * Turns an element number of an RGB cube into a colour whose channels follow a gamma-corrected
 * ramp.
 */
#include "host/color_cube.h"

#include <cmath>

#include "host/palette.h"

std::uint8_t HT_Ramp_Value(int step, int steps, double gamma) {
    // Needs at least 2 steps, or this divides by zero; validate() refuses fewer levels.
    double t = static_cast<double>(step) / (steps - 1);
    return static_cast<std::uint8_t>(std::lround(255.0 * std::pow(t, 1.0 / gamma)));
}

HT_Color_Cube::HT_Color_Cube(int levels, double gamma, int flags)
    : m_levels(levels), m_gamma(gamma), m_flags(flags), m_count(levels * levels * levels) {}

bool HT_Color_Cube::validate() const {
    // Written as a negation so that a NaN gamma is refused too.
    if (m_levels < 2 || m_levels > 256 || !(m_gamma > 0) || m_flags != 0) return false;
    long long elements = static_cast<long long>(m_levels) * m_levels * m_levels;
    return m_start >= 0 && m_count >= 1 && m_count <= elements && m_start + m_count <= HT_Palette::size;
}

std::uint8_t HT_Color_Cube::level_value(int level) const { return HT_Ramp_Value(level, m_levels, m_gamma); }

HT_RGB32 HT_Color_Cube::color(int element) const {
    // Blue varies fastest: with 6 levels, element 47 is red 1, green 1, blue 5.
    int red = element / (m_levels * m_levels), green = element / m_levels % m_levels, blue = element % m_levels;
    return HT_RGB32::rgb(level_value(red), level_value(green), level_value(blue));
}
