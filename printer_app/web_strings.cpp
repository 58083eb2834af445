/*
 * Builds the strings text by collecting finished lines in a set, which sorts them and merges those
 * that several models share.
 */
#include "web_strings.h"

#include <set>

#include "vendor_settings.h"

namespace trv8::printer_app {

std::string settings_strings(const App_Context& context) {
    std::set<std::string> lines;
    auto add = [&](const std::string& key, const std::string& text) {
        // The set compares whole lines, not keys: a key appears once only if every model gives it
        // the same label.
        lines.insert("\"" + key + "\" = \"" + text + "\";\n");
    };
    for (const Vendor_Setting& setting : vendor_settings()) add(setting.name, setting.label);
    for (const Printer_Model& printer_model : context.printer_models()) {
        for (const Option_Choice& tray : printer_model.trays) add("output-bin." + tray.keyword, tray.label);
        // Settings of other syntaxes yield no keyword choices, so they add nothing here beyond
        // their own label above.
        for (const Vendor_Setting* setting : offered_settings(*printer_model.model))
            for (const Option_Choice& choice : keyword_choices(*printer_model.model, *setting))
                add(std::string(setting->name) + "." + choice.keyword, choice.label);
    }
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

}  // namespace trv8::printer_app
