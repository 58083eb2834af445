#include "custom_values.h"

#include "configuration_objects.h"
#include "host/class_factory.h"

namespace trv8::input {

namespace {

void expect_key(std::string_view key, const Json_Node& value) {
    if (key.empty()) value.fail("empty key; expected a setting name");
}

HT_Smart_Pointer<HT_Custom_Data> long_data(long value) {
    auto data = created(HT_Std_Plotter_Class_Factory().HD_Create_Long_Custom_Data());
    data->set_long(value);
    return data;
}

}  // namespace

HT_Smart_Pointer<HT_Custom_Data> custom_item_data(std::string_view key, const Json_Node& value) {
    expect_key(key, value);
    const HT_Std_Plotter_Class_Factory factory;
    const Json& json = value.value();
    if (json.is_number_integer()) return long_data(value.int32());
    if (json.is_string()) {
        auto data = created(factory.HD_Create_String_Custom_Data());
        data->set_string(HT_Utf16(value.text()));
        return data;
    }
    if (json.is_boolean()) {
        auto data = created(factory.HD_Create_Boolean_Custom_Data());
        data->set_boolean(value.boolean());
        return data;
    }
    if (json.is_number_float()) {
        auto data = created(factory.HD_Create_Double_Custom_Data());
        data->set_double(value.number(-1e308, 1e308));
        return data;
    }
    value.fail_expected("an integer, a string, true, false or a real number");
}

HT_Smart_Pointer<HT_Custom_Data> custom_capability_data(std::string_view key, const Json_Node& value) {
    expect_key(key, value);
    return long_data(value.int32());
}

Json custom_data_json(const HT_Custom_Data& data) {
    switch (data.type()) {
        case HT_Custom_Data::Type::long_value:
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
