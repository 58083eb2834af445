/*
 * Turns pen colours into output levels, grayed when asked, and reads pen numbers from the start of
 * pen names.
 */
#include "driver/pen_colors.h"

#include <climits>

#include "driver/hpgl2_driver.h"

Pen_RGB pen_output_color(HT_RGB32 color, bool gray) {
    Pen_RGB rgb{color.r, color.g, color.b};
    if (!gray || (rgb.red == rgb.green && rgb.green == rgb.blue)) return rgb;
    // The weights add up to 100: pure red gives 30 * 255 / 100 = 76.
    int level = (30 * rgb.red + 59 * rgb.green + 11 * rgb.blue) / 100;
    level = level < 0 ? 0 : level > 255 ? 255 : level;
    return {level, level, level};
}

long pen_number(std::u16string_view name) {
    std::size_t i = 0;
    while (i < name.size() && (name[i] == u' ' || name[i] == u'\t')) ++i;
    bool negative = i < name.size() && name[i] == u'-';
    if (i < name.size() && (name[i] == u'-' || name[i] == u'+')) ++i;
    long value = 0;
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i) {
        int digit = name[i] - u'0';
        // Tested before multiplying, so the next step cannot overflow; a number too long sticks at
        // the limit for its sign.
        if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool HPGL2_Driver::gray_condition() const {
    return m_settings.can_do_gray_sw == 0 || m_settings.fill_mode != 0 || m_settings.gray_sw != 0;
}
