/*
 * Translates between the printers' own IPP attributes and the print options of a model, in both
 * directions. A table pairs each attribute with an option and a syntax, and the syntax decides how
 * a value is read and shown. offered_settings narrows the table to what a model has, and the
 * functions that gather or check values walk that list. Values from a job, from the printer's
 * saved defaults or from a change of those defaults all pass through setting_choice, which picks
 * the option's choice and has the option check it. A bad value throws Setting_Error, except in
 * refused_default, which returns the message.
 */
#include "vendor_settings.h"

#include <algorithm>
#include <cstring>

#include <pappl/pappl.h>

#include "paper_sources.h"

namespace trv8::printer_app {

namespace {

// offered_settings returns pointers into this table, in this order, so it must stay unchanged
// while the program runs.
const std::vector<Vendor_Setting> table = {
    {"trv8-all-black", "All lines and fills in black", "FillMode", Vendor_Syntax::boolean},
    {"trv8-mirror", "Mirror image", "MirrorPrint", Vendor_Syntax::boolean},
    {"trv8-device-stamp", "Device stamp", "Stamp", Vendor_Syntax::boolean},
    {"trv8-end-emulation", "Emulation after the job", "EndEmulation", Vendor_Syntax::keyword},
    {"trv8-top-margin", "Top margin (mm)", "TopMargin", Vendor_Syntax::margin},
    {"trv8-bottom-margin", "Bottom margin (mm)", "BottomMargin", Vendor_Syntax::margin},
    {"trv8-left-margin", "Left margin (mm)", "LeftMargin", Vendor_Syntax::margin},
    {"trv8-right-margin", "Right margin (mm)", "RightMargin", Vendor_Syntax::margin},
    {"trv8-plot-position", "Plot position", "PlotPosition", Vendor_Syntax::keyword},
    {"trv8-red-pens", "Red pens in red", "PenColor", Vendor_Syntax::boolean},
    {"trv8-red-images", "Images in red", "ImageColor", Vendor_Syntax::boolean},
    {"trv8-monochrome", "Monochrome processing", "ImageProcessing", Vendor_Syntax::boolean},
    {"trv8-punch", "Punch", "Punch", Vendor_Syntax::boolean},
    {"trv8-edge-fold", "Edge fold", "EdgeFold", Vendor_Syntax::boolean},
    {"trv8-folder-stamp", "Folder stamp", "FolderStamp", Vendor_Syntax::boolean},
    {"trv8-feed-direction", "Feed direction", "FeedDirection", Vendor_Syntax::keyword},
    {"trv8-user-code", "User code (up to 8 digits)", "UserCode", Vendor_Syntax::user_code},
    {"trv8-output-bin-more", "More output trays", "OutputBin", Vendor_Syntax::beyond_pappl},
    {"trv8-media-source-more", "More paper sources", "InputSlot", Vendor_Syntax::beyond_pappl},
};

// The value for "no choice from this list". keyword_choices pairs it with an empty choice.
constexpr const char* beyond_none = "none";

// The option's choices past those PAPPL holds: the output trays after the 16th, the sources
// after the 16th (by their media-source keywords).
std::vector<Option_Choice> past_pappl(const Model& model, const printing::Print_Option& option) {
    std::vector<Option_Choice> past;
    if (option.keyword == "InputSlot") {
        const std::vector<Paper_Source> sources = paper_sources(model);
        // With 18 sources and a limit of 16 this takes indexes 16 and 17, the 17th and 18th. With
        // 16 or fewer the loop does not run and the result is empty.
        for (std::size_t i = PAPPL_MAX_SOURCE; i < sources.size(); ++i) {
            const printing::Print_Choice* choice = option.find(sources[i].choice);
            // The label falls back to the keyword when the option lists no choice for the source.
            past.push_back({sources[i].keyword, choice ? choice->text : sources[i].keyword, sources[i].choice});
        }
    } else {
        const std::vector<Option_Choice> trays = ipp_choices(option);
        // The size check keeps begin() + PAPPL_MAX_BIN from pointing past the end of a shorter
        // list.
        if (trays.size() > PAPPL_MAX_BIN) past.assign(trays.begin() + PAPPL_MAX_BIN, trays.end());
    }
    return past;
}

constexpr std::string_view custom_prefix = "Custom.";

// The message must begin with the attribute name: refused_default cuts off that many characters
// and puts the label there instead.
[[noreturn]] void refuse(const Vendor_Setting& setting, std::string_view value, const std::string& expected) {
    throw Setting_Error(std::string(setting.name) + ": expected " + expected + ", got \"" + std::string(value) + "\"");
}

std::string keyword_list(const std::vector<Option_Choice>& choices) {
    std::string list;
    for (const Option_Choice& choice : choices) list += (list.empty() ? "" : ", ") + choice.keyword;
    return "one of " + list;
}

// The choice that sets `value`; null when none does.
const printing::Print_Choice* choice_setting(const printing::Print_Option& option, std::string_view value) {
    // If two choices set the same value, the first one wins.
    for (const printing::Print_Choice& choice : option.choices)
        if (choice.value == value) return &choice;
    return nullptr;
}

// The choice an IPP value names, before the option checks it: a boolean is the choice that
// sets 1 or 0; a margin or a user code one of the listed values, else a custom value.
std::string unchecked_choice(const printing::Print_Option& option, const Vendor_Setting& setting,
                             const std::vector<Option_Choice>& keywords, std::string_view value) {
    switch (setting.syntax) {
        case Vendor_Syntax::boolean: {
            // Text other than "true" or "false" gives null and is refused. So is "true" for an
            // option that has no choice setting 1.
            const printing::Print_Choice* choice =
                value == "true" ? choice_setting(option, "1") : value == "false" ? choice_setting(option, "0") : nullptr;
            if (!choice) refuse(setting, value, "true or false");
            return choice->keyword;
        }
        case Vendor_Syntax::keyword:
        case Vendor_Syntax::beyond_pappl: {
            int index = choice_index(keywords, value);
            if (index < 0) refuse(setting, value, keyword_list(keywords));
            return keywords[static_cast<std::size_t>(index)].choice;
        }
        case Vendor_Syntax::margin:
            // A listed margin is passed on as it stands, while a user code is matched below by the
            // value a choice sets and returns that choice's keyword.
            if (option.find(value)) return std::string(value);
            break;
        case Vendor_Syntax::user_code:
            if (const printing::Print_Choice* choice = choice_setting(option, value)) return choice->keyword;
            break;
    }
    // Margins and user codes that match no listed choice end up here: "7" becomes "Custom.7".
    // Nothing has checked the number yet; setting_choice leaves that to the option.
    return std::string(custom_prefix) + std::string(value);
}

}  // namespace

const std::vector<Vendor_Setting>& vendor_settings() { return table; }

std::vector<const Vendor_Setting*> offered_settings(const Model& model) {
    std::vector<const Vendor_Setting*> offered;
    for (const Vendor_Setting& setting : table) {
        const printing::Print_Option* option = model.option(setting.option);
        // The settings for trays and sources past PAPPL's limit are left out when the model has
        // none, since "none" would be their sole value.
        if (option && (setting.syntax != Vendor_Syntax::beyond_pappl || !past_pappl(model, *option).empty()))
            offered.push_back(&setting);
    }
    return offered;
}

// The reference leads into the model, which must outlive it.
const printing::Print_Option& setting_option(const Model& model, const Vendor_Setting& setting) {
    const printing::Print_Option* option = model.option(setting.option);
    if (!option) throw Setting_Error(std::string(setting.name) + ": the model has no such setting");
    return *option;
}

// Empty for booleans, margins and user codes, whose values are not keywords from a list.
std::vector<Option_Choice> keyword_choices(const Model& model, const Vendor_Setting& setting) {
    if (setting.syntax == Vendor_Syntax::keyword) return ipp_choices(setting_option(model, setting));
    if (setting.syntax != Vendor_Syntax::beyond_pappl) return {};
    std::vector<Option_Choice> choices = {{beyond_none, "None", ""}};
    for (Option_Choice& choice : past_pappl(model, setting_option(model, setting))) choices.push_back(std::move(choice));
    return choices;
}

std::string stored_ipp_value(const Model& model, const Vendor_Setting& setting) {
    const printing::Print_Option& option = setting_option(model, setting);
    // A number the model data does not store is 0.
    const std::string number = option.stored.empty() ? "0" : option.stored;
    switch (setting.syntax) {
        // Any stored text other than "0" counts as true, so "2" does as well.
        case Vendor_Syntax::boolean: return number != "0" ? "true" : "false";
        case Vendor_Syntax::margin: return number;
        case Vendor_Syntax::user_code: return option.stored;
        case Vendor_Syntax::beyond_pappl: return beyond_none;
        case Vendor_Syntax::keyword: {
            // A stored value outside the model's choices shows as its first choice.
            std::vector<Option_Choice> keywords = ipp_choices(option);
            // Two steps are needed because an Option_Choice does not carry the value it sets: the
            // stored value finds the print choice, and that choice's keyword finds the IPP
            // keyword.
            const printing::Print_Choice* choice = choice_setting(option, number);
            for (const Option_Choice& keyword : keywords)
                if (choice && keyword.choice == choice->keyword) return keyword.keyword;
            return keywords.empty() ? std::string() : keywords.front().keyword;
        }
    }
    return {};
}

// Turns an IPP value into a checked choice of the option. An empty result means that no choice is
// to be set; a value the model does not take throws Setting_Error.
std::string setting_choice(const Model& model, const Vendor_Setting& setting, std::string_view value) {
    const printing::Print_Option& option = setting_option(model, setting);
    std::string choice = unchecked_choice(option, setting, keyword_choices(model, setting), value);
    if (choice.empty()) return choice;  // "none"
    try {
        // Called for its check alone; the result is dropped and the choice itself is returned.
        printing::print_choice_value(option, choice);
    } catch (const printing::Print_Option_Error& error) {
        // The option's message begins with its own keyword; the user chose by the attribute.
        std::string message = error.what();
        // For "TopMargin" the first 9 characters are cut and the attribute name takes their place.
        // The min keeps substr from throwing when the message is shorter than the keyword.
        throw Setting_Error(std::string(setting.name) + message.substr(std::min(option.keyword.size(), message.size())));
    }
    return choice;
}

// Reads the saved defaults back as text, keyed without the "-default" suffix so that the keys
// equal the names of job options: "trv8-mirror-default" is stored under "trv8-mirror". Settings
// without such an attribute are left out.
Vendor_Values printer_defaults(ipp_t* driver_attrs, const Model& model) {
    Vendor_Values defaults;
    for (const Vendor_Setting* setting : offered_settings(model)) {
        const std::string name = std::string(setting->name) + "-default";
        // IPP_TAG_ZERO accepts any value type, as these defaults may be booleans, numbers or
        // keywords.
        if (ipp_attribute_t* attr = ippFindAttribute(driver_attrs, name.c_str(), IPP_TAG_ZERO)) {
            char value[1024];
            // Writes a boolean as "true" or "false" and a number as digits, the forms
            // setting_choice reads.
            ippAttributeString(attr, value, sizeof value);
            defaults[setting->name] = value;
        }
    }
    return defaults;
}

printing::Option_Choices vendor_choices(const Model& model, const Vendor_Values& defaults, int num_options,
                                        const cups_option_t* options) {
    printing::Option_Choices choices;
    for (const Vendor_Setting* setting : offered_settings(model)) {
        // These share OutputBin and InputSlot with the printer's ordinary trays and sources, so
        // beyond_choice resolves them separately.
        if (setting->syntax == Vendor_Syntax::beyond_pappl) continue;
        const char* value = cupsGetOption(setting->name, num_options, const_cast<cups_option_t*>(options));
        auto saved = defaults.find(setting->name);
        // The job's own value goes before the saved default. A setting with neither adds nothing
        // to the list.
        if (value) choices.emplace_back(setting->option, setting_choice(model, *setting, value));
        else if (saved != defaults.end())
            choices.emplace_back(setting->option, setting_choice(model, *setting, saved->second));
    }
    return choices;
}

// Empty when the model does not offer the setting, when the value is "none", or when neither the
// job nor the defaults decide it.
std::string beyond_choice(const Model& model, std::string_view name, const Vendor_Values& defaults, int num_options,
                          const cups_option_t* options, bool job_names_own) {
    for (const Vendor_Setting* setting : offered_settings(model)) {
        if (setting->name != name) continue;
        // cupsGetOption needs a terminated string, which a string_view does not promise.
        const std::string key(name);
        if (const char* value = cupsGetOption(key.c_str(), num_options, const_cast<cups_option_t*>(options)))
            return setting_choice(model, *setting, value);
        auto saved = defaults.find(key);
        // A job that names its own tray or source is not overridden by a saved default. A value
        // the job gives for this setting was already taken above.
        if (job_names_own || saved == defaults.end()) return {};
        return setting_choice(model, *setting, saved->second);
    }
    return {};
}

// Stops at the first refused value in table order; nullopt means that the values given for offered
// settings were all accepted.
std::optional<std::string> refused_default(const Model& model, int num_values, const cups_option_t* values) {
    for (const Vendor_Setting* setting : offered_settings(model)) {
        const char* value = cupsGetOption(setting->name, num_values, const_cast<cups_option_t*>(values));
        // A setting absent from the change is not checked.
        if (!value) continue;
        // "on" is what an HTML checkbox sends by default, so booleans take it as "true" here.
        // Other syntaxes get the text unchanged.
        const std::string_view text = setting->syntax == Vendor_Syntax::boolean && std::string_view(value) == "on"
                                          ? std::string_view("true")
                                          : std::string_view(value);
        try {
            setting_choice(model, *setting, text);
        } catch (const Setting_Error& error) {
            // The message begins with the attribute; the page shows the setting by its label.
            const std::string message = error.what();
            // For "trv8-punch" the first 10 characters go and the label comes in, giving: Punch:
            // expected true or false, got "maybe".
            return setting->label + message.substr(std::min(std::strlen(setting->name), message.size()));
        }
    }
    return std::nullopt;
}

}  // namespace trv8::printer_app
