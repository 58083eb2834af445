#include "vendor_settings.h"

#include <charconv>

#include "description/custom_settings_schema.h"
#include "host/ht_string.h"

namespace trv8::printer_app {

namespace sk = setting_key;

namespace {

const std::vector<Vendor_Setting> table = {
    {"trv8-all-black", "All lines and fills in black", sk::Fill_Mode, Vendor_Syntax::boolean},
    {"trv8-mirror", "Mirror image", sk::Mirror, Vendor_Syntax::boolean},
    {"trv8-device-stamp", "Device stamp", sk::Stamp, Vendor_Syntax::boolean},
    {"trv8-end-emulation", "Emulation after the job", sk::EndEmuMode, Vendor_Syntax::keyword},
    {"trv8-top-margin", "Top margin (mm)", sk::YohakuTop, Vendor_Syntax::margin},
    {"trv8-bottom-margin", "Bottom margin (mm)", sk::YohakuBottom, Vendor_Syntax::margin},
    {"trv8-left-margin", "Left margin (mm)", sk::YohakuLeft, Vendor_Syntax::margin},
    {"trv8-right-margin", "Right margin (mm)", sk::YohakuRight, Vendor_Syntax::margin},
    {"trv8-plot-position", "Plot position", sk::PlotPos, Vendor_Syntax::keyword},
    {"trv8-red-pens", "Red pens in red", sk::PenRed, Vendor_Syntax::boolean},
    {"trv8-red-images", "Images in red", sk::ImageRed, Vendor_Syntax::boolean},
    {"trv8-monochrome", "Monochrome processing", sk::GraySW, Vendor_Syntax::boolean},
    {"trv8-punch", "Punch", sk::Punch, Vendor_Syntax::boolean},
    {"trv8-edge-fold", "Edge fold", sk::Edgefold, Vendor_Syntax::boolean},
    {"trv8-folder-stamp", "Folder stamp", sk::FolderStamp, Vendor_Syntax::boolean},
    {"trv8-feed-direction", "Feed direction", sk::DirectPriSW, Vendor_Syntax::keyword},
    {"trv8-user-code", "User code (up to 8 digits)", sk::UserCode, Vendor_Syntax::user_code},
};

// PlotPos 1 to 3, DirectPriSW 0 and 1.
const std::vector<Option_Choice> plot_positions = {{"center", "中央"}, {"right", "右"}, {"left", "左"}};
const std::vector<Option_Choice> feed_directions = {{"portrait-first", "ﾀﾃ優先"}, {"landscape-first", "ﾖｺ優先"}};

bool is_key(const Vendor_Setting& setting, const char16_t* key) { return std::u16string_view(setting.key) == key; }

// The choice index a value stands for: PlotPos counts from 1.
long choice_base(const Vendor_Setting& setting) { return is_key(setting, sk::PlotPos) ? 1 : 0; }

[[noreturn]] void refuse(const Vendor_Setting& setting, std::string_view value, const std::string& expected) {
    throw Setting_Error(std::string(setting.name) + ": expected " + expected + ", got \"" + std::string(value) + "\"");
}

std::string keyword_list(const std::vector<Option_Choice>& choices) {
    std::string list;
    for (const Option_Choice& choice : choices) list += (list.empty() ? "" : ", ") + choice.keyword;
    return "one of " + list;
}

}  // namespace

const std::vector<Vendor_Setting>& vendor_settings() { return table; }

std::vector<const Vendor_Setting*> offered_settings(const Model& model) {
    std::vector<const Vendor_Setting*> offered;
    for (const Vendor_Setting& setting : table)
        if (model.offered.count(setting.key)) offered.push_back(&setting);
    return offered;
}

std::vector<Option_Choice> keyword_choices(const Model& model, const Vendor_Setting& setting) {
    if (is_key(setting, sk::PlotPos)) return plot_positions;
    if (is_key(setting, sk::DirectPriSW)) return feed_directions;
    if (is_key(setting, sk::EndEmuMode)) return end_emulation_choices(model.device_id);
    return {};
}

std::string ipp_value(const Model& model, const Vendor_Setting& setting, const Stored_Setting& value) {
    switch (setting.syntax) {
        case Vendor_Syntax::boolean: return value.number != 0 ? "true" : "false";
        case Vendor_Syntax::margin: return std::to_string(value.number);
        case Vendor_Syntax::user_code: return HT_Utf8(value.text);
        case Vendor_Syntax::keyword: {
            std::vector<Option_Choice> choices = keyword_choices(model, setting);
            long index = value.number - choice_base(setting);
            // A stored value outside the model's choices shows as its first choice.
            if (index < 0 || index >= static_cast<long>(choices.size())) index = 0;
            return choices.empty() ? std::string() : choices[static_cast<std::size_t>(index)].keyword;
        }
    }
    return {};
}

Stored_Setting setting_value(const Model& model, const Vendor_Setting& setting, std::string_view value) {
    Stored_Setting result;
    switch (setting.syntax) {
        case Vendor_Syntax::boolean:
            if (value != "true" && value != "false") refuse(setting, value, "true or false");
            result.number = value == "true" ? 1 : 0;
            break;
        case Vendor_Syntax::margin: {
            long number = -1;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc() || end != value.data() + value.size() || number < setting_bounds::margin_lowest ||
                number > setting_bounds::margin_highest)
                refuse(setting, value, "an integer from 0 to 200");
            result.number = number;
            break;
        }
        case Vendor_Syntax::keyword: {
            std::vector<Option_Choice> choices = keyword_choices(model, setting);
            int index = choice_index(choices, value);
            if (index < 0) refuse(setting, value, keyword_list(choices));
            result.number = index + choice_base(setting);
            break;
        }
        case Vendor_Syntax::user_code: {
            std::u16string code = HT_Utf16(value);
            if (code.size() > static_cast<std::size_t>(setting_bounds::user_code_digits) ||
                !setting_bounds::user_code_digits_only(code))
                refuse(setting, value, "a user code of up to 8 digits 0 to 9");
            result.text = code;
            result.is_text = true;
            break;
        }
    }
    return result;
}

Vendor_Values printer_defaults(ipp_t* driver_attrs, const Model& model) {
    Vendor_Values defaults;
    for (const Vendor_Setting* setting : offered_settings(model)) {
        const std::string name = std::string(setting->name) + "-default";
        if (ipp_attribute_t* attr = ippFindAttribute(driver_attrs, name.c_str(), IPP_TAG_ZERO)) {
            char value[1024];
            ippAttributeString(attr, value, sizeof value);
            defaults[setting->name] = value;
        }
    }
    return defaults;
}

Custom_Values custom_values(const Model& model, const Vendor_Values& defaults, int num_options,
                            const cups_option_t* options) {
    Custom_Values values = model.stored;
    for (const Vendor_Setting* setting : offered_settings(model)) {
        const char* value = cupsGetOption(setting->name, num_options, const_cast<cups_option_t*>(options));
        auto saved = defaults.find(setting->name);
        if (value) values[setting->key] = setting_value(model, *setting, value);
        else if (saved != defaults.end()) values[setting->key] = setting_value(model, *setting, saved->second);
    }
    return values;
}

}  // namespace trv8::printer_app
