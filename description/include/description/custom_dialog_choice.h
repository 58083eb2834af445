#pragma once
// Which settings dialog the definition's custom-configure entry opens, by the model number.

#include "host/definition.h"

class HT_HPGL2_Plotter_Definition;

// The four dialogs, by their template numbers.
enum class Custom_Dialog { general = 101, red_black = 105, finishing = 111, color_user_code = 112 };

// 2, 3: red/black; 8, 9, 11 to 14: finishing; 10: colour and user code; any other: general.
Custom_Dialog custom_dialog_for(long model_number);

// The model number as the dialogs read it: 0 when the capabilities do not declare Device_ID
// (or the configuration lacks the item), otherwise the item's long value.
long configured_model_number(const HT_Plotter_Definition& definition);

// Runs the dialog modally over `parent`; true when the user confirmed it.
bool run_custom_dialog(Custom_Dialog dialog, HT_HPGL2_Plotter_Definition& definition, HWND parent);
