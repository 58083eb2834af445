/*
 * Checks a configuration's choices against the tables of the model it is for, and stops at the
 * first one that does not fit. The checks run in a fixed order: paper size, paper source,
 * Device_ID, output tray, end emulation. Each runs only if the JSON has its key, so values the
 * file leaves alone are not questioned. Size and source are read from the JSON node itself, while
 * Device_ID, tray and end emulation are read from the definition, so the JSON must have been
 * applied to it first. In those cases the node only gives the message its path.
 */
#include "model_offers.h"

#include "description/custom_settings_schema.h"
#include "host/ht_string.h"
#include "input/paper_sources.h"
#include "jobticket/model_option_tables.h"
#include "jobticket/read_job_inputs.h"

namespace trv8::input {

namespace {

// Null when the configuration, its custom part or the item itself is absent, so callers test one
// pointer instead of three.
const HT_Std_Custom_Config_Item* item_of(const HT_Std_Plotter_Definition& definition, std::u16string_view key) {
    const auto* config = definition.get_plotter_configuration();
    const auto* items = config ? config->get_custom_configuration() : nullptr;
    return items ? items->find(key) : nullptr;
}

std::int32_t device_id_of(const HT_Std_Plotter_Definition& definition) {
    const auto* item = item_of(definition, setting_key::Device_ID);
    return static_cast<std::int32_t>(HT_Custom_Long(item ? item->get_data() : nullptr, 0));
}

std::string model_label(const std::string& model_name, std::int32_t device_id) {
    return (model_name.empty() ? std::string("the model") : model_name) + " (Device_ID " + std::to_string(device_id) + ")";
}

// The separator depends on the text so far, so {"A", "B"} gives "A, B"; an empty list reads
// "none", which keeps the message whole when the model offers nothing.
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
    return text.empty() ? "none" : text;
}

[[noreturn]] void refuse(const Json_Node& node, const std::string& what, const std::string& label,
                         const std::vector<std::string>& offered) {
    // The replace handler matters: with the default one, dump throws the library's own exception
    // on invalid UTF-8, and the user would lose this message. A string keeps its JSON quotes.
    const std::string value = node.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    node.fail(value + " is not " + what + " of " + label + "; expected one of: " + joined(offered));
}

const HT_Media_Capabilities* paper_sizes(const HT_Std_Plotter_Definition& definition) {
    const auto* caps = definition.get_plotter_capabilities();
    return caps ? caps->get_media_capabilities() : nullptr;
}

// Null capabilities give an empty list, which joined then writes as "none".
std::vector<std::string> size_names(const HT_Media_Capabilities* media) {
    std::vector<std::string> names;
    if (media)
        for (const HT_Media_Size& s : media->sizes()) names.push_back(HT_Utf8(s.name));
    return names;
}

void check_size(const Json_Node& size, const HT_Std_Plotter_Definition& definition, const std::string& label) {
    const auto* media = paper_sizes(definition);
    // get throws the library's type error for anything but a string, so the node must already be
    // known to hold one; check_source relies on the same.
    const std::u16string name = HT_Utf16(size.value().get<std::string>());
    if (media && media->find_size(name)) return;
    refuse(size, "a paper size", label, size_names(media));
}

// Paper sizes of the file's own replace the model's; the size the configuration keeps (the
// model's default, where the file names none) must be one of them, or the configuration would
// save to a file that does not load.
void check_kept_size(const Json_Node& sizes, const HT_Std_Plotter_Definition& definition) {
    const auto* media = paper_sizes(definition);
    const auto* config = definition.get_plotter_configuration();
    const auto* chosen = config ? config->get_media_configuration() : nullptr;
    // Without a media configuration there is no kept size to compare. With one but no size list,
    // the check fails, as nothing can contain it.
    if (!chosen || (media && media->find_size(chosen->size_name))) return;
    sizes.fail("the paper size the configuration keeps, \"" + HT_Utf8(chosen->size_name) +
               "\", is not among them; give \"media\": {\"size\": ...} one of: " + joined(size_names(media)));
}

void check_source(const Json_Node& source, std::int32_t device_id, const std::string& label) {
    const std::int32_t index = jobticket::media_source_index(HT_Utf16(source.value().get<std::string>()));
    const std::int32_t count = jobticket::paper_source_count(device_id);
    // With a count of 3, indices 0 to 2 pass; a negative index or 3 is refused, and the message
    // lists all three sources in words.
    if (index >= 0 && index < count) return;
    std::vector<std::string> offered;
    for (std::int32_t i = 0; i < count; ++i) offered.push_back(source_words(device_id, i));
    refuse(source, "a paper source", label, offered);
}

// An index into one of the model's option rows (trays, end emulations).
void check_index(const Json_Node& node, long index, const jobticket::Option_Row& row, const std::string& what,
                 const std::string& label) {
    // The index is the value found in the definition, not one parsed from the node. The row is
    // empty when its size is 0, and then every index is refused.
    if (index >= 0 && index < row.size()) return;
    std::vector<std::string> offered;
    for (std::int32_t i = 0; i < row.size(); ++i) offered.push_back(std::to_string(i) + " (" + HT_Utf8(row.label(i)) + ")");
    refuse(node, what, label, offered);
}

// The custom Device_ID chooses the model's tables: it must be a model of the family and, where
// the model declares its Device_ID, the model's own, or the job would be another model's.
void check_device_id(const Json_Node& node, const HT_Std_Plotter_Definition& definition, const std::string& model_name) {
    const std::int32_t device_id = device_id_of(definition);
    // The range is tested before the comparison with the declared ID, so a model that declares
    // none still gets this check.
    if (device_id < 0 || device_id >= jobticket::model_count)
        node.fail(std::to_string(device_id) + " is not a model of the family; expected a Device_ID from 0 to " +
                  std::to_string(jobticket::model_count - 1));
    const auto* custom = definition.get_plotter_capabilities()->get_custom_capabilities();
    const auto* declared = custom ? custom->find(setting_key::Device_ID) : nullptr;
    if (declared && declared->get_long() != device_id)
        node.fail(std::to_string(device_id) + " is not the Device_ID of " +
                  model_label(model_name, static_cast<std::int32_t>(declared->get_long())) +
                  "; the settings are another model's: plot that model (\"model\" or --model) or leave Device_ID out");
}

}  // namespace

// Describes a source for people from the command the model's table holds for it. For index 1, a
// command containing "MS-1,46,2;" gives "P1 (roll 2)".
std::string source_words(std::int32_t device_id, std::int32_t source_index) {
    const std::string command =
        HT_Utf8(jobticket::paper_source_command(jobticket::Paper_Source_Table::regular, device_id, source_index));
    std::string words = "P";  // appended to: "P" + a string draws GCC 12's -Wrestrict at -O3
    words += std::to_string(source_index) + " (";
    // The command says what the source is: a roll, with "MS-1,46,r;" choosing roll r, or a
    // sheet feeder "MS-1,24,t;".
    auto number_after = [&](const std::string& lead) {
        std::size_t at = command.find(lead);
        if (at == std::string::npos) return std::string();
        at += lead.size();
        // Takes the text between the lead and the next semicolon. If no semicolon follows, the
        // length becomes huge and substr stops at the command's end.
        return command.substr(at, command.find(';', at) - at);
    };
    // The feeder is looked for first, so it wins if a command holds both leads. A command with
    // neither, even an empty one, ends as plain "roll".
    if (std::string feeder = number_after("MS-1,24,"); !feeder.empty()) return words + "sheet feeder " + feeder + ")";
    if (std::string roll = number_after("MS-1,46,"); !roll.empty()) return words + "roll " + roll + ")";
    return words + "roll)";
}

void check_model_offers(const Json_Node& root, const HT_Std_Plotter_Definition& definition,
                        const std::string& model_name) {
    const std::int32_t device_id = device_id_of(definition);
    const std::string label = model_label(model_name, device_id);
    const auto media = root.find("media");
    const auto size = media ? media->find("size") : std::nullopt;
    // A size given in the file is looked up in the definition's list, so the kept size needs its
    // own check only when the file changes the list without naming a size.
    if (size) check_size(*size, definition, label);
    else if (auto caps = root.find("capabilities"))
        if (auto sizes = caps->find("media_sizes")) check_kept_size(*sizes, definition);
    if (media)
        if (auto source = media->find("source")) check_source(*source, device_id, label);
    auto custom = root.find("custom");
    if (!custom) return;
    // This comes before the tray and end emulation checks because their rows are chosen by the
    // same Device_ID: a wrong model is then reported as that, not as a bad tray.
    if (auto id = custom->find("Device_ID")) check_device_id(*id, definition, model_name);
    const auto index_of = [&](std::u16string_view key) {
        const auto* item = item_of(definition, key);
        // The fallback of -1 lies outside any row, so check_index would refuse it, whereas 0 would
        // pass for a real option.
        return HT_Custom_Long(item ? item->get_data() : nullptr, -1);
    };
    if (auto tray = custom->find("OutTrayMode"))
        check_index(*tray, index_of(setting_key::OutTrayMode), jobticket::output_tray_row(device_id),
                    "an output tray", label);
    if (auto end = custom->find("EndEmuMode"))
        check_index(*end, index_of(setting_key::EndEmuMode), jobticket::end_emulation_row(device_id),
                    "an end emulation", label);
}

}  // namespace trv8::input
