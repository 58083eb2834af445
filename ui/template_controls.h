#pragma once
// Rows of the dialog templates, one helper per kind of control, so that a template reads as its
// table: identifier, caption, position and size in dialog units, and the group and tab flags.
// Each helper adds the styles every control of its kind has in these dialogs.

#include "host/win.h"

namespace ui::templates {

inline constexpr DWORD group = WS_GROUP;
inline constexpr DWORD tab = WS_TABSTOP;
inline constexpr DWORD none = 0;

// A modal pop-up frame with caption, system menu and the caption's help button.
inline constexpr DWORD dialog_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP | DS_SETFONT;
inline constexpr UINT japanese = 1041;
inline constexpr const char16_t* caption = u"ｶｽﾀﾑ ﾌﾟﾛﾊﾟﾃｲ";
inline constexpr const char16_t* font = u"ＭＳ Ｐゴシック";
inline constexpr int font_points = 9;

using Kind = HT_Dialog_Control_Kind;

constexpr HT_Dialog_Control group_box(UINT id, const char16_t* text, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::group_box, text, x, y, cx, cy, BS_GROUPBOX | flags};
}
constexpr HT_Dialog_Control check_box(UINT id, const char16_t* text, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::check_box, text, x, y, cx, cy, BS_AUTOCHECKBOX | flags};
}
constexpr HT_Dialog_Control radio_button(UINT id, const char16_t* text, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::radio_button, text, x, y, cx, cy, BS_AUTORADIOBUTTON | flags};
}
constexpr HT_Dialog_Control static_text(UINT id, const char16_t* text, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::static_text, text, x, y, cx, cy, flags};
}
constexpr HT_Dialog_Control edit(UINT id, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::edit, nullptr, x, y, cx, cy, WS_BORDER | ES_AUTOHSCROLL | flags};
}
constexpr HT_Dialog_Control up_down(UINT id, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::up_down, nullptr, x, y, cx, cy, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | flags};
}
constexpr HT_Dialog_Control drop_down_list(UINT id, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::drop_down_list, nullptr, x, y, cx, cy, CBS_DROPDOWNLIST | WS_VSCROLL | flags};
}
constexpr HT_Dialog_Control push_button(UINT id, const char16_t* text, short x, short y, short cx, short cy, DWORD flags) {
    return {id, Kind::push_button, text, x, y, cx, cy, flags};
}
constexpr HT_Dialog_Control default_push_button(UINT id, const char16_t* text, short x, short y, short cx, short cy,
                                                DWORD flags) {
    return {id, Kind::default_push_button, text, x, y, cx, cy, BS_DEFPUSHBUTTON | flags};
}

}  // namespace ui::templates
