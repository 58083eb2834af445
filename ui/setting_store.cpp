/*
 * Connects a dialog's setting values with the custom items of a plotter definition. A read looks
 * the key up twice, in the capabilities to see whether it counts and in the configuration for the
 * item, and keeps that item in the setting. A write then needs no key: it goes straight to the
 * held item, so a setting must be read before it is written.
 */
#include "ui/setting_store.h"

namespace ui {

Setting_Store::Setting_Store(const HT_Std_Plotter_Capabilities* capabilities,
                             const HT_Std_Plotter_Configuration* configuration)
    : m_capabilities(capabilities ? capabilities->get_custom_capabilities() : nullptr),
      m_items(configuration ? configuration->get_custom_configuration() : nullptr) {}

Setting_Store::Setting_Store(const HT_Plotter_Definition& definition)
    : Setting_Store(definition.get_plotter_capabilities(), definition.get_plotter_configuration()) {}

bool Setting_Store::declared(std::u16string_view key) const {
    return m_capabilities && m_capabilities->find(key) != nullptr;
}

HT_Std_Custom_Config_Item* Setting_Store::item(std::u16string_view key) const {
    return m_items ? m_items->find(key) : nullptr;
}

void Setting_Store::read(std::u16string_view key, Long_Setting& setting, std::int32_t fallback) const {
    setting.item = item(key);
    // The fallback stays when the key is undeclared or has no item. An undeclared key that does
    // have an item still receives the value on a later write.
    setting.value = fallback;
    if (declared(key) && setting.item)
        setting.value = static_cast<std::int32_t>(HT_Custom_Long(setting.item->get_data(), fallback));
}

void Setting_Store::read(std::u16string_view key, String_Setting& setting) const {
    setting.item = item(key);
    setting.value.clear();
    if (!declared(key) || !setting.item) return;
    // Absent data or data of another type fails the cast and leaves the text empty.
    if (auto* text = dynamic_cast<const HT_Std_String_Custom_Data*>(setting.item->get_data()))
        setting.value = text->get_string();
}

namespace {
// A temporary data object holds the value; the item takes its own copy of it. Out of memory the
// item keeps the data it had.
template <class Data, class Setting>
void write_as(const Setting& setting) {
    if (!setting.item) return;
    auto data = HT_Make<Data>(setting.value);
    if (!data) return;
    if (auto copy = data->clone()) setting.item->set_data(std::move(copy));
}
}  // namespace

void Setting_Store::write(const Long_Setting& setting) { write_as<HT_Std_Long_Custom_Data>(setting); }
void Setting_Store::write(const String_Setting& setting) { write_as<HT_Std_String_Custom_Data>(setting); }

}  // namespace ui
