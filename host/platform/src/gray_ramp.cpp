/*
 * Gives the greys of a gamma-corrected ramp that must fit into the palette from its start index.
 */
#include "host/gray_ramp.h"

#include "host/color_cube.h"
#include "host/palette.h"

HT_Gray_Ramp::HT_Gray_Ramp(int count, double gamma, int flags) : m_count(count), m_gamma(gamma), m_flags(flags) {}

bool HT_Gray_Ramp::validate() const {
    // HT_Ramp_Value divides by steps - 1, hence at least 2.
    if (m_count < 2 || m_count > HT_Palette::size || !(m_gamma > 0) || m_flags != 0) return false;
    return m_start >= 0 && m_start + m_count <= HT_Palette::size;
}

HT_RGB32 HT_Gray_Ramp::color(int step) const {
    std::uint8_t gray = HT_Ramp_Value(step, m_count, m_gamma);
    return HT_RGB32::rgb(gray, gray, gray);
}
