#pragma once
// Custom data: the device-specific settings of a plotter configuration (items, by key) and what
// a model offers (custom capabilities, by key).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/ht_string.h"
#include "host/object.h"

class HT_Custom_Data : public HT_Counted {
public:
    enum class Type { long_value, string_value, boolean_value, double_value };
    virtual Type type() const = 0;
    virtual HT_Smart_Pointer<HT_Custom_Data> clone() const = 0;
};

class HT_Std_Long_Custom_Data : public HT_Custom_Data {
public:
    explicit HT_Std_Long_Custom_Data(long value = 0) : m_value(value) {}
    Type type() const override { return Type::long_value; }
    HT_Smart_Pointer<HT_Custom_Data> clone() const override;
    long get_long() const { return m_value; }
    void set_long(long value) { m_value = value; }

private:
    long m_value;
};

class HT_Std_String_Custom_Data : public HT_Custom_Data {
public:
    explicit HT_Std_String_Custom_Data(std::u16string value = {}) : m_value(std::move(value)) {}
    Type type() const override { return Type::string_value; }
    HT_Smart_Pointer<HT_Custom_Data> clone() const override;
    const std::u16string& get_string() const { return m_value; }
    void set_string(std::u16string value) { m_value = std::move(value); }

private:
    std::u16string m_value;
};

class HT_Std_Boolean_Custom_Data : public HT_Custom_Data {
public:
    explicit HT_Std_Boolean_Custom_Data(bool value = false) : m_value(value) {}
    Type type() const override { return Type::boolean_value; }
    HT_Smart_Pointer<HT_Custom_Data> clone() const override;
    bool get_boolean() const { return m_value; }
    void set_boolean(bool value) { m_value = value; }

private:
    bool m_value;
};

class HT_Std_Double_Custom_Data : public HT_Custom_Data {
public:
    explicit HT_Std_Double_Custom_Data(double value = 0) : m_value(value) {}
    Type type() const override { return Type::double_value; }
    HT_Smart_Pointer<HT_Custom_Data> clone() const override;
    double get_double() const { return m_value; }
    void set_double(double value) { m_value = value; }

private:
    double m_value;
};

// The long value of custom data, or `fallback` when the data is absent or not a long.
long HT_Custom_Long(const HT_Custom_Data* data, long fallback = 0);

class HT_Std_Custom_Config_Item : public HT_Counted {
public:
    const std::u16string& name() const { return m_name; }
    void set_name(std::u16string name) { m_name = std::move(name); }
    HT_Custom_Data* get_data() const { return m_data.get(); }
    void set_data(HT_Smart_Pointer<HT_Custom_Data> data) { m_data = std::move(data); }
    // Two further properties of an item; the host gives them no meaning drivers rely on.
    void set_properties(long first, long second) { m_first = first, m_second = second; }
    long first_property() const { return m_first; }
    long second_property() const { return m_second; }
    HT_Smart_Pointer<HT_Std_Custom_Config_Item> clone() const;

private:
    std::u16string m_name;
    HT_Smart_Pointer<HT_Custom_Data> m_data;
    long m_first = 0, m_second = 0;
};

// The custom configuration items of a plotter configuration.
class HT_Std_Custom_Configurations : public HT_Counted {
public:
    using Item = HT_Std_Custom_Config_Item;
    HT_Std_Custom_Config_Item* find(std::u16string_view key) const;
    void add_front(HT_Smart_Pointer<Item> item);
    void add_back(HT_Smart_Pointer<Item> item);
    // Replaces the data of the item `key`, adding the item when it is missing; false when the
    // host is out of memory.
    bool set(std::u16string_view key, HT_Smart_Pointer<HT_Custom_Data> data);
    const std::vector<HT_Smart_Pointer<Item>>& items() const { return m_items; }
    HT_Smart_Pointer<HT_Std_Custom_Configurations> clone() const;

private:
    std::vector<HT_Smart_Pointer<Item>> m_items;
};

// One thing a model offers, under a key; its data gives a long.
class HT_Std_Custom_Capability : public HT_Counted {
public:
    HT_Std_Custom_Capability(std::u16string key, HT_Smart_Pointer<HT_Custom_Data> data)
        : m_key(std::move(key)), m_data(std::move(data)) {}
    const std::u16string& key() const { return m_key; }
    HT_Custom_Data* get_data() const { return m_data.get(); }
    long get_long() const { return HT_Custom_Long(m_data.get()); }

private:
    std::u16string m_key;
    HT_Smart_Pointer<HT_Custom_Data> m_data;
};

class HT_Std_Custom_Capabilities : public HT_Counted {
public:
    using Capability = HT_Std_Custom_Capability;
    HT_Std_Custom_Capability* find(std::u16string_view key) const;
    void add(HT_Smart_Pointer<Capability> capability);  // replaces one of the same key
    const std::vector<HT_Smart_Pointer<Capability>>& capabilities() const { return m_capabilities; }
    HT_Smart_Pointer<HT_Std_Custom_Capabilities> clone() const;

private:
    std::vector<HT_Smart_Pointer<Capability>> m_capabilities;
};
