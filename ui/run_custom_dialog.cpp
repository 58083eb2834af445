// The plotter definition's custom-configure entry opens its dialogs here.
#include "description/custom_dialog_choice.h"
#include "description/hpgl2_plotter_definition.h"
#include "ui/custom_settings_dialogs.h"

bool run_custom_dialog(Custom_Dialog dialog, HT_HPGL2_Plotter_Definition& definition, HWND parent) {
    return trv8_run_custom_settings_dialog(static_cast<UINT>(dialog), definition, parent);
}
