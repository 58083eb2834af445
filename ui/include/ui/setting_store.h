#pragma once
// How the dialogs read and write one custom setting. A setting counts only when the
// capabilities declare it; otherwise its value is the fixed default. The item of the key is held
// from the read on and receives the value on OK.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/custom.h"
#include "host/definition.h"

namespace ui {

struct Long_Setting {
    HT_Smart_Pointer<HT_Std_Custom_Config_Item> item;
    std::int32_t value = 0;
};

struct String_Setting {
    HT_Smart_Pointer<HT_Std_Custom_Config_Item> item;
    std::u16string value;
};

class Setting_Store {
public:
    // Either part may be missing: then nothing is declared, or there is no item to hold.
    Setting_Store(const HT_Std_Plotter_Capabilities* capabilities, const HT_Std_Plotter_Configuration* configuration);
    explicit Setting_Store(const HT_Plotter_Definition& definition);

    bool declared(std::u16string_view key) const;
    // The item of `key` is held even when the value is not read from it.
    void read(std::u16string_view key, Long_Setting& setting, std::int32_t fallback) const;
    void read(std::u16string_view key, String_Setting& setting) const;

    // The item's data becomes a new data object holding the value. A key without an item (the
    // configuration lacks it) is not written.
    static void write(const Long_Setting& setting);
    static void write(const String_Setting& setting);

private:
    HT_Std_Custom_Config_Item* item(std::u16string_view key) const;

    const HT_Std_Custom_Capabilities* m_capabilities;
    const HT_Std_Custom_Configurations* m_items;
};

}  // namespace ui
