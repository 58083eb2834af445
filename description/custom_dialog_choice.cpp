/*
 * Chooses a custom dialog from the model number held in a definition's Device_ID setting. A result
 * of 0 means that no number was found, and it falls through to the general dialog like other
 * unlisted numbers.
 */
#include "description/custom_dialog_choice.h"

#include "description/custom_settings_schema.h"

Custom_Dialog custom_dialog_for(long model_number) {
    switch (model_number) {
        case 2:
        case 3: return Custom_Dialog::red_black;
        case 8:
        case 9:
        case 11:
        case 12:
        case 13:
        case 14: return Custom_Dialog::finishing;
        case 10: return Custom_Dialog::color_user_code;
        default: return Custom_Dialog::general;
    }
}

long configured_model_number(const HT_Plotter_Definition& definition) {
    HT_Std_Plotter_Capabilities* caps = definition.get_plotter_capabilities();
    HT_Std_Custom_Capabilities* custom = caps ? caps->get_custom_capabilities() : nullptr;
    // The capabilities must list Device_ID before the configured value counts; an item present in
    // the configuration alone still gives 0.
    if (!custom || !custom->find(setting_key::Device_ID)) return 0;
    HT_Std_Plotter_Configuration* config = definition.get_plotter_configuration();
    HT_Std_Custom_Configurations* items = config ? config->get_custom_configuration() : nullptr;
    HT_Std_Custom_Config_Item* item = items ? items->find(setting_key::Device_ID) : nullptr;
    return item ? HT_Custom_Long(item->get_data()) : 0;
}
