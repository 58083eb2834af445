#pragma once
// What the options read of a model: its stored custom settings and the settings it offers.

#include <string>
#include <string_view>

#include "host/custom.h"
#include "host/definition.h"
#include "host/ht_string.h"

namespace trv8::printing {

inline const HT_Std_Custom_Config_Item* stored_item(const HT_Std_Plotter_Definition& model, std::u16string_view key) {
    return model.get_plotter_configuration()->get_custom_configuration()->find(key);
}

// The stored long value of a setting; 0 when the model stores none.
inline long stored_long(const HT_Std_Plotter_Definition& model, std::u16string_view key) {
    const HT_Std_Custom_Config_Item* item = stored_item(model, key);
    return item ? HT_Custom_Long(item->get_data()) : 0;
}

// The stored value as a choice's value: the text of a text setting, the number otherwise.
inline std::string stored_value(const HT_Std_Plotter_Definition& model, std::u16string_view key) {
    const HT_Std_Custom_Config_Item* item = stored_item(model, key);
    if (!item) return {};
    if (auto* text = dynamic_cast<const HT_Std_String_Custom_Data*>(item->get_data())) return HT_Utf8(text->get_string());
    return std::to_string(HT_Custom_Long(item->get_data()));
}

// A model offers a setting exactly when its capabilities hold the key.
inline bool offered(const HT_Std_Plotter_Definition& model, std::u16string_view key) {
    return model.get_plotter_capabilities()->get_custom_capabilities()->find(key) != nullptr;
}

}  // namespace trv8::printing
