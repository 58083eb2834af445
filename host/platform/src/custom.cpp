/*
 * Keeps custom values under text keys, as configuration items and as capabilities, each kind in a
 * list searched from the front. Cloning is deep: the entries and their data are copied, and one
 * failed copy makes the whole result null, so a caller does not get a partial clone.
 */
#include "host/custom.h"

#include <algorithm>

HT_Smart_Pointer<HT_Custom_Data> HT_Std_Long_Custom_Data::clone() const { return HT_Clone(*this); }
HT_Smart_Pointer<HT_Custom_Data> HT_Std_String_Custom_Data::clone() const { return HT_Clone(*this); }
HT_Smart_Pointer<HT_Custom_Data> HT_Std_Boolean_Custom_Data::clone() const { return HT_Clone(*this); }
HT_Smart_Pointer<HT_Custom_Data> HT_Std_Double_Custom_Data::clone() const { return HT_Clone(*this); }

long HT_Custom_Long(const HT_Custom_Data* data, long fallback) {
    // The type tag is checked before the static_cast; null and data of another type give the
    // fallback.
    if (!data || data->type() != HT_Custom_Data::Type::long_value) return fallback;
    return static_cast<const HT_Std_Long_Custom_Data*>(data)->get_long();
}

HT_Smart_Pointer<HT_Std_Custom_Config_Item> HT_Std_Custom_Config_Item::clone() const {
    HT_Smart_Pointer<HT_Std_Custom_Config_Item> copy(new HT_Std_Custom_Config_Item);
    if (!copy) return nullptr;
    copy->m_name = m_name;
    copy->m_first = m_first;
    copy->m_second = m_second;
    // An item without data is copied without data, while null from the data's clone means failure,
    // so the two cases are kept apart.
    if (m_data) {
        copy->m_data = m_data->clone();
        if (!copy->m_data) return nullptr;
    }
    return copy;
}

// The pointer returned is borrowed: the list goes on owning the item.
HT_Std_Custom_Config_Item* HT_Std_Custom_Configurations::find(std::u16string_view key) const {
    for (auto& item : m_items)
        if (item->name() == key) return item.get();
    return nullptr;
}

// Neither add function looks for the key, so duplicates can arise; find() then gives the one
// nearest the front, which hides the others.
void HT_Std_Custom_Configurations::add_front(HT_Smart_Pointer<Item> item) { m_items.insert(m_items.begin(), std::move(item)); }
void HT_Std_Custom_Configurations::add_back(HT_Smart_Pointer<Item> item) { m_items.push_back(std::move(item)); }

bool HT_Std_Custom_Configurations::set(std::u16string_view key, HT_Smart_Pointer<HT_Custom_Data> data) {
    // A known key keeps its place in the list and only its data changes; a new key goes to the
    // end.
    if (Item* item = find(key)) {
        item->set_data(std::move(data));
        return true;
    }
    HT_Smart_Pointer<Item> item(new Item);
    if (!item) return false;
    item->set_name(std::u16string(key));
    item->set_data(std::move(data));
    add_back(std::move(item));
    return true;
}

HT_Smart_Pointer<HT_Std_Custom_Configurations> HT_Std_Custom_Configurations::clone() const {
    HT_Smart_Pointer<HT_Std_Custom_Configurations> copy(new HT_Std_Custom_Configurations);
    if (!copy) return nullptr;
    for (auto& item : m_items) {
        auto item_copy = item->clone();
        if (!item_copy) return nullptr;
        copy->m_items.push_back(std::move(item_copy));
    }
    return copy;
}

HT_Std_Custom_Capability* HT_Std_Custom_Capabilities::find(std::u16string_view key) const {
    for (auto& capability : m_capabilities)
        if (capability->key() == key) return capability.get();
    return nullptr;
}

// Keeps keys unique by replacing a stored capability of the same key in place. The argument must
// not be null, since its key is read for the comparison.
void HT_Std_Custom_Capabilities::add(HT_Smart_Pointer<Capability> capability) {
    for (auto& stored : m_capabilities)
        if (stored->key() == capability->key()) {
            stored = std::move(capability);
            return;
        }
    m_capabilities.push_back(std::move(capability));
}

HT_Smart_Pointer<HT_Std_Custom_Capabilities> HT_Std_Custom_Capabilities::clone() const {
    HT_Smart_Pointer<HT_Std_Custom_Capabilities> copy(new HT_Std_Custom_Capabilities);
    if (!copy) return nullptr;
    for (auto& capability : m_capabilities) {
        HT_Smart_Pointer<HT_Custom_Data> data;
        if (capability->get_data()) {
            data = capability->get_data()->clone();
            if (!data) return nullptr;
        }
        // Rebuilt from its key and the cloned data, which stays null when the source has none.
        HT_Smart_Pointer<Capability> c(new Capability(capability->key(), data));
        if (!c) return nullptr;
        copy->m_capabilities.push_back(std::move(c));
    }
    return copy;
}
