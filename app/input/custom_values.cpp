/*
 * Converts custom values between JSON and the host's data objects. On reading, the key is looked
 * up in the settings schema first, and the type found there decides which data object is created
 * and how the JSON value is checked. Capabilities follow a looser rule than configuration items,
 * with long as the usual form. On writing, the schema plays no part: the data object's own type
 * tag picks the JSON form.
 */
#include "custom_values.h"

#include <string>

#include "configuration_objects.h"
#include "description/custom_settings_schema.h"
#include "host/class_factory.h"

namespace trv8::input {

namespace {

// The setting `key` names; an unknown key is refused, naming it.
const Custom_Setting& setting_of(std::string_view key, const Json_Node& value) {
    const Custom_Setting* setting = find_custom_setting(HT_Utf16(key));
    if (!setting) value.fail("unknown setting \"" + std::string(key) + "\"; expected a key of the custom settings list");
    return *setting;
}

// The user settings the dialogs keep within bounds; a file may not hold what they would refuse.
constexpr const char16_t* margin_keys[] = {setting_key::YohakuTop, setting_key::YohakuBottom, setting_key::YohakuLeft,
                                           setting_key::YohakuRight};

long long_value(const Custom_Setting& setting, const Json_Node& value) {
    // Wrapping the key in a string view compares the characters; == between two bare pointers
    // would compare addresses.
    for (const char16_t* key : margin_keys)
        if (std::u16string_view(key) == setting.key)
            return static_cast<long>(value.integer(setting_bounds::margin_lowest, setting_bounds::margin_highest));
    // The 32-bit range fits a long on platforms where it is only 32 bits wide, as on Windows.
    return value.int32();
}

// A user code goes between the quotes of a PJL line: only what the dialogs take, digits.
std::string string_value(const Custom_Setting& setting, const Json_Node& value) {
    std::string text = value.text();
    if (std::u16string_view(setting.key) != setting_key::UserCode) return text;
    const int most = setting_bounds::user_code_digits;
    // The size is counted in bytes of UTF-8. Digits take one byte each, so for a code that can
    // pass at all this equals the number of digits.
    if (text.size() > std::size_t(most) || !setting_bounds::user_code_digits_only(HT_Utf16(text)))
        value.fail_expected("a user code of up to " + std::to_string(most) + " digits 0 to 9");
    return text;
}

HT_Smart_Pointer<HT_Custom_Data> long_data(long value) {
    auto data = created(HT_Std_Plotter_Class_Factory().HD_Create_Long_Custom_Data());
    data->set_long(value);
    return data;
}

HT_Smart_Pointer<HT_Custom_Data> string_data(const std::string& text) {
    auto data = created(HT_Std_Plotter_Class_Factory().HD_Create_String_Custom_Data());
    data->set_string(HT_Utf16(text));
    return data;
}

}  // namespace

HT_Smart_Pointer<HT_Custom_Data> custom_item_data(std::string_view key, const Json_Node& value) {
    const Custom_Setting& setting = setting_of(key, value);
    const HT_Std_Plotter_Class_Factory factory;
    switch (setting.type) {
        case Setting_Type::string_value: return string_data(string_value(setting, value));
        case Setting_Type::boolean_value: {
            auto data = created(factory.HD_Create_Boolean_Custom_Data());
            data->set_boolean(value.boolean());
            return data;
        }
        case Setting_Type::double_value: {
            auto data = created(factory.HD_Create_Double_Custom_Data());
            // The range covers nearly all finite doubles, so in practice this only asks for a
            // number.
            data->set_double(value.number(-1e308, 1e308));
            return data;
        }
        case Setting_Type::long_value:
        case Setting_Type::none:  // a reserved key: kept as written, read by nobody
            return long_data(long_value(setting, value));
    }
    // Every case above returns, so this is reached only when the schema holds a type outside the
    // list.
    value.fail_expected("a value of the setting's type");
}

HT_Smart_Pointer<HT_Custom_Data> custom_capability_data(std::string_view key, const Json_Node& value) {
    const Custom_Setting& setting = setting_of(key, value);
    // For a text setting the JSON value chooses the form: "5" is stored as text and 5 as a long.
    // For other settings a text goes on to int32(), which wants an integer.
    if (setting.type == Setting_Type::string_value && value.value().is_string()) return string_data(value.text());
    return long_data(value.int32());
}

// The casts are unchecked and rely on type() matching the object's real class, so a new data type
// needs its own tag and its own case here.
Json custom_data_json(const HT_Custom_Data& data) {
    switch (data.type()) {
        case HT_Custom_Data::Type::long_value:
            // The cast gives JSON the same integer type whatever the width of long.
            return static_cast<std::int64_t>(static_cast<const HT_Std_Long_Custom_Data&>(data).get_long());
        case HT_Custom_Data::Type::string_value:
            return HT_Utf8(static_cast<const HT_Std_String_Custom_Data&>(data).get_string());
        case HT_Custom_Data::Type::boolean_value:
            return static_cast<const HT_Std_Boolean_Custom_Data&>(data).get_boolean();
        case HT_Custom_Data::Type::double_value:
            return static_cast<const HT_Std_Double_Custom_Data&>(data).get_double();
    }
    return nullptr;
}

}  // namespace trv8::input
