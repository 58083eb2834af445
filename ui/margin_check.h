#pragma once
// The margin check: what a margin text counts as, and the text it is corrected to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Margin_Verdict {
    std::int32_t value;
    std::optional<std::u16string> corrected_text;  // set when the entry is refused
};

// The text is read as a signed decimal number (leading white space and a sign accepted, reading
// stops at the first other character, no number gives 0). Below 0 becomes "0", above 200
// "200", and a 0 written other than as "0" (empty, "00", "abc") becomes "0". Anything else
// stands as it is written ("12a" counts as 12).
Margin_Verdict judge_margin(std::u16string_view text);

inline constexpr const char16_t* margin_range_message = u"設定範囲は、0～200 です。";

}  // namespace ui
