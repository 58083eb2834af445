/*
 * Turns the command line's changes into a small JSON text, to be read as the last configuration
 * layer. Only options that were given produce a key, so the layers below keep their values for the
 * rest. Values are typed on the way: digits become a model number, and custom settings follow
 * their schema.
 */
#include "plot_overrides.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "description/custom_settings_schema.h"
#include "host/ht_string.h"

namespace trv8::app {

namespace {

using Json = nlohmann::ordered_json;

// A model by Device_ID when the text is a number, else by name.
Json model_value(const std::string& text) {
    // At most nine digits count as a number, so 999999999 still fits a 32-bit long; "10" becomes
    // the number 10, while "TRV8_3500C" stays a name.
    const bool digits = !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? Json(std::stol(text)) : Json(text);
}

Json setting_value(const std::string& key, const std::string& text) {
    const Custom_Setting* setting = find_custom_setting(HT_Utf16(key));
    if (setting && setting->type == Setting_Type::string_value) return Json(text);
    // Parsing with exceptions off yields a discarded value for text that is no JSON. So "2.5"
    // becomes a number and "abc" stays text, as does "[1]", because arrays and objects are not
    // accepted as setting values.
    Json value = Json::parse(text, nullptr, false);
    return value.is_discarded() || value.is_structured() ? Json(text) : value;
}

}  // namespace

// Keep these conditions in step with overrides_configuration: an option missing here would be
// dropped when given alone, since the layer is then not added.
bool has_overrides(const Plot_Options& o) {
    return o.model || (o.size && *o.size != "auto") || o.source || o.copies || o.resolution || !o.settings.empty();
}

std::string overrides_configuration(const Plot_Options& o) {
    Json json = Json::object();
    if (o.model) json["model"] = model_value(*o.model);
    if (o.size && *o.size != "auto") json["media"]["size"] = *o.size;
    if (o.source) json["media"]["source"] = *o.source;
    if (o.copies) json["media"]["copies"] = *o.copies;
    // Becomes an array of two equal numbers: 600 gives [600.0,600.0].
    if (o.resolution) json["res_color_mem"]["resolution"] = {*o.resolution, *o.resolution};
    // A key given twice keeps its last value.
    for (const auto& [key, value] : o.settings) json["custom"][key] = setting_value(key, value);
    return json.dump();
}

std::pair<std::string, std::string> setting_assignment(const std::string& text) {
    // Splits at the first "=", so "Name=a=b" gives the key "Name" and the value "a=b".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw std::invalid_argument("expected KEY=VALUE (a custom setting and its value), got \"" + text + "\"");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace trv8::app
