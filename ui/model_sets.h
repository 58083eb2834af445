#pragma once
// The model sets and media tests the dialogs' rules use.

#include <cstdint>
#include <string_view>

namespace ui {

// Models with four rolls ("P0" to "P3"); every other model has three ("P0" to "P2").
bool four_roll_model(std::int32_t device_id);
// Models whose position group offers left, centre and right; the others centre and right.
bool three_position_model(std::int32_t device_id);

// The media source is exactly one of the model's rolls.
bool roll_source(std::int32_t device_id, std::u16string_view source_name);

// The media size is non-standard: its name begins with "UserDefined", "A1_x_2", "A0_x_2",
// "A1x2" or "A0x2" (case-sensitive). `user_dash_counts` also takes names beginning "User-".
bool non_standard_size(std::u16string_view size_name, bool user_dash_counts);

}  // namespace ui
