#pragma once
// The user code of the finishing and colour dialogs: at most 8 half-width digits.

#include <string_view>

#include "afx/dialog.h"
#include "description/custom_settings_schema.h"
#include "ui/setting_store.h"

namespace ui {

inline constexpr int user_code_limit = setting_bounds::user_code_digits;

// When edit 1035 loses the focus: an invalid code is emptied, with the message, and the edit
// takes the focus back.
void check_user_code_on_focus_loss(CDialog& dialog, String_Setting& user_code);

// On OK, when the model takes a user code: an invalid code is emptied silently, then written.
void write_user_code(String_Setting& user_code);

}  // namespace ui
