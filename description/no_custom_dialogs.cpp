// Until the settings dialogs are linked in their place, the custom-configure entry opens
// nothing, changes nothing and answers false.
#include "description/custom_dialog_choice.h"

bool run_custom_dialog(Custom_Dialog, HT_HPGL2_Plotter_Definition&, HWND) { return false; }
