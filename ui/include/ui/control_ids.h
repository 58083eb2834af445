#pragma once
// Identifiers of the custom-settings dialogs and their controls. An identifier means the same
// control in every dialog that has it, except where a dialog's own namespace says otherwise.

#include "host/win.h"

namespace ui {

// Dialog templates.
inline constexpr UINT IDD_GENERAL = 101;    // CDlgCustomSettings
inline constexpr UINT IDD_RED_BLACK = 105;  // CDlgCustomSettings2
inline constexpr UINT IDD_FINISHING = 111;  // CDlgCustomSettings3
inline constexpr UINT IDD_COLOUR = 112;     // CDlgCustomSettings4

namespace ids {
// Every dialog.
inline constexpr UINT ok = 1;
inline constexpr UINT cancel = 2;
inline constexpr UINT help = 1010;
inline constexpr UINT tray_list = 1014;
inline constexpr UINT emulation_list = 1025;
inline constexpr UINT all_black = 1052;
inline constexpr UINT mirror = 1051;
inline constexpr UINT stamp = 1053;

// Margins and position (dialogs 101 and 111).
inline constexpr UINT margin_top = 1031, margin_bottom = 1032, margin_left = 1033, margin_right = 1034;
inline constexpr UINT spin_top = 1056, spin_bottom = 1057, spin_left = 1061, spin_right = 1064;
inline constexpr UINT label_top = 1054, label_bottom = 1055, label_left = 1060, label_right = 1063;
inline constexpr UINT unit_top = 1059, unit_bottom = 1058, unit_left = 1062, unit_right = 1065;
inline constexpr UINT margin_group = 1008;
inline constexpr UINT position_left = 1069, position_centre = 1066, position_right = 1068;
inline constexpr UINT position_group = 1067;

// User code (dialogs 111 and 112).
inline constexpr UINT user_code = 1035;
// Image processing (dialogs 111 and 112).
inline constexpr UINT monochrome = 1077, full_colour = 1079;
// Red pen and image colour (dialogs 105 and 112).
inline constexpr UINT pen_red = 1054;
inline constexpr UINT image_black = 1062, image_red = 1063, image_group = 1061;

namespace red_black {  // dialog 105
inline constexpr UINT group = 1060;
inline constexpr UINT pen_group = 1013;
}  // namespace red_black

namespace finishing {  // dialog 111
inline constexpr UINT finishing_group = 1009;
inline constexpr UINT folder_stamp = 1078;
inline constexpr UINT direction_group = 1081;
inline constexpr UINT landscape_first = 1082, portrait_first = 1083;
inline constexpr UINT image_processing_group = 1076;
}  // namespace finishing

namespace colour {  // dialog 112
inline constexpr UINT image_processing_group = 1029;
inline constexpr UINT pen_settings_group = 1013;
inline constexpr UINT pen_group = 1078;
}  // namespace colour

}  // namespace ids
}  // namespace ui
