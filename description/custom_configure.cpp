/*
 * Runs the settings dialog that fits the definition's configured model number and returns its
 * result.
 */
#include "description/custom_dialog_choice.h"
#include "description/hpgl2_plotter_definition.h"

bool HT_HPGL2_Plotter_Definition::CustomConfigure(HWND parent) {
    return run_custom_dialog(custom_dialog_for(configured_model_number(*this)), *this, parent);
}
