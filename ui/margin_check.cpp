/*
 * Reduces a margin text to a number and compares it with the allowed bounds; the verdict carries a
 * replacement text only when the entry is refused, so its absence means the text may stay.
 */
#include "margin_check.h"

#include "description/custom_settings_schema.h"

namespace ui {

namespace {

constexpr std::int32_t lowest = setting_bounds::margin_lowest, highest = setting_bounds::margin_highest;

bool white_space(char16_t ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

// The leading number of the text, held within 32 bits.
std::int32_t leading_number(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && white_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    // Digits are no longer added once the value passes INT32_MAX, so it ends at 21474836479 at
    // most and cannot overflow however long the text is.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value <= INT32_MAX) value = value * 10 + (text[i] - u'0');
    if (negative) value = -value;
    return static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

}  // namespace

Margin_Verdict judge_margin(std::u16string_view text) {
    std::int32_t value = leading_number(text);
    if (value < lowest) return {lowest, u"0"};
    if (value > highest) return {highest, u"200"};
    // "-0" is replaced here too, while "007" stands as 7.
    if (value == 0 && text != u"0") return {0, u"0"};
    return {value, std::nullopt};
}

}  // namespace ui
