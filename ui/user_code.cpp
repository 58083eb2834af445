/*
 * Empties an invalid user code, either with a message when its edit loses the focus or silently
 * just before it is written.
 */
#include "user_code.h"

#include "ui/control_ids.h"

namespace ui {

void check_user_code_on_focus_loss(CDialog& dialog, String_Setting& user_code) {
    dialog.UpdateData(TRUE);
    if (setting_bounds::user_code_digits_only(user_code.value)) return;
    user_code.value.clear();
    // Shows the emptied code before the message opens and the edit regains the focus.
    dialog.UpdateData(FALSE);
    dialog.MessageBox(u"ﾕｰｻﾞｰｺｰﾄﾞが無効です。\n8文字以内の半角数字で入力してください。", u"ﾕｰｻﾞｰｺｰﾄﾞ 設定ｴﾗｰ", MB_OK);
    if (CWnd* edit = dialog.GetDlgItem(static_cast<int>(ids::user_code))) edit->SetFocus();
}

void write_user_code(String_Setting& user_code) {
    if (!setting_bounds::user_code_digits_only(user_code.value)) user_code.value.clear();
    Setting_Store::write(user_code);
}

}  // namespace ui
