/*
 * Runs the custom-settings dialog for a configuration file and, once the user confirms, splices
 * the new custom section into the file's own text, so that the other sections keep their layout.
 * run_configure() reads the text, sees to a display and loads the module; configure() builds the
 * definition and turns exceptions into messages; edit_configuration() shows the dialog and decides
 * whether to write. The text is then used twice: updated_custom() parses it to merge the values,
 * and with_custom() scans it for the place they go. The scanning helpers pass indices into that
 * text without checking its syntax, so it must have parsed before.
 */
#include "configure_command.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "afx/window_system.h"
#include "driver_error_text.h"
#include "file_text.h"
#include "host/atomic_file.h"
#include "host/ht_string.h"
#include "module_definition.h"
#include "module_loader.h"
#include "program_modules.h"

namespace trv8::app {

namespace {

using Json = nlohmann::ordered_json;

// --- The custom settings as JSON ----------------------------------------------------------------

std::optional<Json> json_value(const HT_Custom_Data* data) {
    // A null `data` fails each cast and so ends in nullopt, as does data of a type not listed
    // here.
    if (auto* number = dynamic_cast<const HT_Std_Long_Custom_Data*>(data)) return Json(number->get_long());
    if (auto* text = dynamic_cast<const HT_Std_String_Custom_Data*>(data)) return Json(HT_Utf8(text->get_string()));
    if (auto* flag = dynamic_cast<const HT_Std_Boolean_Custom_Data*>(data)) return Json(flag->get_boolean());
    if (auto* real = dynamic_cast<const HT_Std_Double_Custom_Data*>(data)) return Json(real->get_double());
    return std::nullopt;
}

// The file's custom section with every item's value as the configuration holds it now: the keys
// it had keep their place, new ones follow.
Json updated_custom(const std::string& text, const HT_Std_Custom_Configurations& items) {
    Json document = Json::parse(text);
    // A "custom" that is missing or not an object counts as an empty one.
    Json custom = document.contains("custom") && document["custom"].is_object() ? document["custom"] : Json::object();
    // An item without a JSON value is passed over, so whatever the file holds under its name
    // stays. Keys of the file that match no item stay too.
    for (const auto& item : items.items())
        if (auto value = json_value(item->get_data())) custom[HT_Utf8(item->name())] = *value;
    return custom;
}

// --- Where the custom section sits in the file's text --------------------------------------------

std::size_t skip_space(const std::string& text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

// `i` is at the opening quote; the answer is the index just past the closing one. A backslash
// takes the next character with it, so the \" inside "a\"b" does not end the string.
std::size_t skip_string(const std::string& text, std::size_t i) {
    for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    return i + 1;
}

// Answers the index just past the value that starts at `i`. A number or a word ends before the
// first comma, closing bracket or white space; an object or a list ends where its brackets
// balance, so [1, [2]] ends at the second closing bracket, where depth is back to 0.
std::size_t skip_value(const std::string& text, std::size_t i) {
    if (text[i] == '"') return skip_string(text, i);
    if (text[i] != '{' && text[i] != '[') {
        while (i < text.size() && !std::strchr(",}] \t\r\n", text[i])) ++i;
        return i;
    }
    int depth = 0;
    do {
        // Strings are stepped over whole, so that a bracket inside one does not change the depth.
        if (text[i] == '"') {
            i = skip_string(text, i);
            continue;
        }
        if (text[i] == '{' || text[i] == '[') ++depth;
        if (text[i] == '}' || text[i] == ']') --depth;
        ++i;
    } while (depth > 0 && i < text.size());
    return i;
}

struct Custom_Place {
    bool found = false;
    std::size_t begin = 0, end = 0;  // the section's value; without one, `begin` is the closing brace
    std::string indent = "  ";       // of the top-level members
};

// The white space between the start of the line and `at`, or nothing when other text stands there:
// a key four spaces into its own line gives those four spaces, while the key in {"a": 1} gives an
// empty indent because the brace precedes it.
std::string indent_before(const std::string& text, std::size_t at) {
    std::size_t line = text.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    std::string indent = text.substr(line, at - line);
    return indent.find_first_not_of(" \t") == std::string::npos ? indent : std::string();
}

// The text was accepted by the configuration reader, so it is one well-formed object.
Custom_Place find_custom(const std::string& text) {
    Custom_Place place;
    // Past the opening brace.
    std::size_t i = skip_space(text, 0) + 1;
    bool first = true;
    for (;;) {
        i = skip_space(text, i);
        if (i >= text.size() || text[i] == '}') break;
        std::size_t key_end = skip_string(text, i);
        // The first member's indent serves for a custom section that has to be added.
        if (first) place.indent = indent_before(text, i);
        first = false;
        // Both quotes are left out: "custom" with its quote at 4 has key_end 12, so 6 characters
        // are taken from 5.
        std::string key = text.substr(i + 1, key_end - i - 2);
        // The inner skip reaches the colon, the + 1 passes it, and the outer skip reaches the
        // value.
        std::size_t value = skip_space(text, skip_space(text, key_end) + 1);
        std::size_t value_end = skip_value(text, value);
        if (key == "custom") return Custom_Place{true, value, value_end, indent_before(text, i)};
        i = skip_space(text, value_end);
        if (i < text.size() && text[i] == ',') ++i;
    }
    // The loop ended at the object's closing brace, before which a new member goes.
    place.begin = i;
    return place;
}

// One member to a line, two spaces deeper than `indent`, with each value in compact form. The
// opening brace gets no indent because it follows the key on the same line.
std::string render_object(const Json& object, const std::string& indent) {
    if (object.empty()) return "{}";
    std::string text = "{\n";
    // Counts down to 0 at the last member, which gets a line end without a comma.
    std::size_t left = object.size();
    for (const auto& [key, value] : object.items())
        text += indent + "  " + Json(key).dump() + ": " + value.dump() + (--left ? ",\n" : "\n");
    return text + indent + "}";
}

// Replaces just the value when the section exists; otherwise adds the section as the last member.
// In the second case the white space before the closing brace gives way to a single line end.
std::string with_custom(const std::string& text, const Json& custom) {
    Custom_Place place = find_custom(text);
    if (place.found)
        return text.substr(0, place.begin) + render_object(custom, place.indent) + text.substr(place.end);
    // The last character of the preceding member, or the opening brace of an empty object. After a
    // member a comma has to come first; after the brace it must not. With "a": 1 as the only
    // member, `last` is at the 1 and the new text goes on with a comma.
    std::size_t last = text.find_last_not_of(" \t\r\n", place.begin - 1);
    std::string member = "\"custom\": " + render_object(custom, place.indent);
    std::string joint = text[last] == '{' ? "\n" + place.indent : ",\n" + place.indent;
    return text.substr(0, last + 1) + joint + member + "\n" + text.substr(place.begin);
}

// --- Writing the file ----------------------------------------------------------------------------

// Either as it was or wholly the new text.
void write_atomically(const std::filesystem::path& path, const std::string& text) {
    std::string error;
    if (!HT_Write_File_Atomically(path.string(), text, error)) throw std::runtime_error("cannot write " + error);
}

// --- The command -------------------------------------------------------------------------------

// Shows the dialog in the windows chosen and answers whether the user confirmed it.
bool show_dialog(HT_Plotter_Definition& definition, const Configure_Options& options, std::string& screenshot_error) {
    if (options.windows) {
        // The scope has to outlive the dialog, so the call is made inside this block.
        afx::Window_System_Scope scope(*options.windows);
        return definition.CustomConfigure(nullptr);
    }
    return qt_windows_module().show_in_windows(
        options.screenshot, [&] { return definition.CustomConfigure(nullptr); }, screenshot_error);
}

// Shows the dialog and writes what the user confirmed.
int edit_configuration(HT_Plotter_Definition& definition, const Configure_Options& options, const std::string& text,
                       std::ostream& out, std::ostream& err) {
    std::string screenshot_error;
    bool confirmed = show_dialog(definition, options, screenshot_error);
    // Checked before `confirmed`, so a screenshot run never reaches the write, whatever the dialog
    // answered.
    if (options.screenshot) {
        if (!screenshot_error.empty()) {
            err << "trv8plot: no screenshot: " << screenshot_error << "\n";
            return 1;
        }
        out << options.screenshot->string() << ": the dialog as it opens; " << options.config.string()
            << " unchanged\n";
        return 0;
    }
    if (!confirmed) {
        out << options.config.string() << ": cancelled, unchanged\n";
        return 0;
    }
    const HT_Std_Plotter_Configuration* configuration = definition.get_plotter_configuration();
    const HT_Std_Custom_Configurations* items = configuration ? configuration->get_custom_configuration() : nullptr;
    // Either the configuration or its custom part may be null; configure() reports the exception
    // and the file stays as it was.
    if (!items) throw std::runtime_error("the driver's configuration has no custom settings to write");
    // Both steps work on the text read before the dialog opened, so the place found and the values
    // merged belong to the same content.
    write_atomically(options.config, with_custom(text, updated_custom(text, *items)));
    out << options.config.string() << ": custom settings written\n";
    return 0;
}

// The definition's code is the module's, and so may be the texts of what it throws: both are
// done with before the module goes.
int configure(const Driver_Module& module, const Configure_Options& options, const std::string& text,
              std::ostream& out, std::ostream& err) {
    try {
        auto definition = load_module_definition(module, text, options.config.string());
        // The definition is destroyed when this block is left, while the caller still holds the
        // module.
        return edit_configuration(*definition, options, text, out, err);
    } catch (const HT_Error& error) {
        err << "trv8plot: " << describe_driver_error(error, module) << "\n";
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace

// Checks run from cheap to costly, and each failure answers 1 before a dialog is shown. What
// configure() throws is already reported there; the handler here covers reading the file,
// preparing the windows and loading the module.
int run_configure(const Configure_Options& options, std::ostream& out, std::ostream& err) {
    if (options.screenshot && options.windows) {
        err << "trv8plot: a screenshot needs real windows\n";
        return 1;
    }
    try {
        std::string text = read_file(options.config, max_input_file_bytes);
        // Windows handed in by the caller need no display, so the Qt module is not asked about
        // one.
        if (!options.windows && !qt_windows_module().display_available()) {
            if (!options.screenshot) {
                err << "trv8plot: configure needs a display (DISPLAY or WAYLAND_DISPLAY); "
                       "--screenshot works without one\n";
                return 1;
            }
            // Has to come before configure(), which opens the dialog.
            qt_windows_module().use_offscreen_platform_unless_chosen();
        }
        // Lives until configure() has returned, as the definition and the error texts may depend
        // on it.
        Driver_Module module(options.module.value_or(default_module_path()));
        return configure(module, options, text, out, err);
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace trv8::app
