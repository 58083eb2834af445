/*
 * Builds an ordered JSON description of a plotter model from its loaded definition, then writes
 * the readable text from that JSON alone. The Device_ID is read first, because the dialog, paper
 * sources, roll media types, trays and end emulations are looked up by it; sizes, resolutions,
 * settings and defaults come from the definition itself. The key names tie the two halves
 * together: a key renamed in the JSON must be renamed where the text form reads it.
 */
#include "model_description.h"

#include "description/custom_dialog_choice.h"
#include "description/custom_settings_schema.h"
#include "host/ht_string.h"
#include "input/paper_sources.h"
#include "jobticket/model_option_tables.h"
#include "jobticket/read_job_inputs.h"

namespace trv8::app {

namespace {

using Json = nlohmann::ordered_json;

// Wrapping at a bit above the model data's own size names, so a list reads as one block.
constexpr std::size_t line_width = 100;

// Answers 0 when the model has no custom capabilities or does not list a Device_ID; that 0 is then
// passed to the lookups like any other id.
long device_id_of(const HT_Std_Plotter_Definition& definition) {
    const auto* custom = definition.get_plotter_capabilities()->get_custom_capabilities();
    const auto* capability = custom ? custom->find(setting_key::Device_ID) : nullptr;
    return capability ? capability->get_long() : 0;
}

// A label's place in the array is its row index, which `numbered` later prints in front of it, so
// no label may be skipped or sorted here.
Json option_labels(const jobticket::Option_Row& row) {
    Json labels = Json::array();
    for (std::int32_t i = 0; i < row.size(); ++i) labels.push_back(HT_Utf8(row.label(i)));
    return labels;
}

// Keyed by size name, so a name that came twice would keep its first place and take the later
// measurements. Each value is a two-number array, x then y, which the text form reads back as [0]
// and [1].
Json sizes_json(const HT_Std_Plotter_Definition& definition) {
    Json sizes = Json::object();
    if (const auto* media = definition.get_plotter_capabilities()->get_media_capabilities())
        for (const HT_Media_Size& size : media->sizes()) sizes[HT_Utf8(size.name)] = {size.x, size.y};
    return sizes;
}

Json sources_json(long device_id) {
    Json sources = Json::array();
    for (std::int32_t i = 0; i < jobticket::paper_source_count(static_cast<std::int32_t>(device_id)); ++i)
        sources.push_back(input::source_words(static_cast<std::int32_t>(device_id), i));
    return sources;
}

Json media_types_json(long device_id) {
    Json types = Json::array();
    for (std::u16string_view name : jobticket::standard_roll_names(static_cast<std::int32_t>(device_id)))
        types.push_back(HT_Utf8(std::u16string(name)));
    return types;
}

// Kind 3 entries are monochrome; a count above 0 in another kind makes a colour device.
Json res_color_mem_json(const HT_Std_Plotter_Definition& definition) {
    Json entries = Json::array();
    const auto* caps = definition.get_plotter_capabilities()->get_res_color_mem_capabilities();
    // A model without these capabilities loops over an empty temporary vector, which the range-for
    // keeps alive, so the result is an empty array and not an error.
    for (const HT_ResColorMem_Entry& entry : caps ? caps->entries() : std::vector<HT_ResColorMem_Entry>{}) {
        Json e = {{"name", HT_Utf8(entry.name)}, {"colour", entry.kind_code != 3 && entry.count > 0}};
        // The key is added just when the entry has a depth code, so readers must test for it. Code
        // 3 gives "contone", 2 and 8 give "dithered", and any other, such as 1, gives "two-level".
        if (entry.depth_code)
            e["raster"] = *entry.depth_code == 3 ? "contone" : (*entry.depth_code == 2 || *entry.depth_code == 8) ? "dithered" : "two-level";
        entries.push_back(e);
    }
    return entries;
}

// The user settings the model offers (its capabilities declare them), with the values its
// stored configuration gives them.
Json settings_json(const HT_Std_Plotter_Definition& definition) {
    Json settings = Json::object();
    const auto* custom = definition.get_plotter_capabilities()->get_custom_capabilities();
    const auto* items = definition.get_plotter_configuration()->get_custom_configuration();
    if (!custom) return settings;
    for (const auto& capability : custom->capabilities()) {
        const Custom_Setting* setting = find_custom_setting(capability->key());
        // A capability whose key is not in the settings table, or is there as another kind, is not
        // something the user can set, so it is left out.
        if (!setting || setting->kind != Setting_Kind::user_setting) continue;
        const auto* item = items ? items->find(capability->key()) : nullptr;
        // Stays null when the configuration holds no item for the key; the setting is still
        // listed, and the text form shows it as KEY=null.
        Json value;
        // The stored item's own type decides: string data becomes JSON text, and whatever else is
        // there is read as a whole number. The cast has to be tried first, since the number branch
        // takes everything left.
        if (const auto* text = item ? dynamic_cast<const HT_Std_String_Custom_Data*>(item->get_data()) : nullptr)
            value = HT_Utf8(text->get_string());
        else if (item)
            value = HT_Custom_Long(item->get_data());
        settings[HT_Utf8(capability->key())] = value;
    }
    return settings;
}

// Keys of a missing configuration are left out, not set to null, which is why the text form asks
// for them with fallbacks.
Json current_json(const HT_Std_Plotter_Definition& definition) {
    const auto* config = definition.get_plotter_configuration();
    const auto* media = config->get_media_configuration();
    const auto* rcm = config->get_res_color_mem_configuration();
    Json current = Json::object();
    if (media) current["size"] = HT_Utf8(media->size_name), current["source"] = HT_Utf8(media->source_name);
    if (rcm) current["res_color_mem"] = HT_Utf8(rcm->name), current["resolution"] = rcm->current.resolution;
    return current;
}

std::string number_text(double value) {
    // JSON writes a whole double with a trailing ".0", so 297 becomes "297.0" and is cut back to
    // "297", while 297.5 stays as it is.
    std::string text = Json(value).dump();
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// Characters, not bytes: the labels are Japanese.
std::size_t width(const std::string& text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top two bits and are not counted, so a three-byte
    // kana adds 1.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// `items` after a heading, wrapped, each line indented under the first.
std::string block(const std::string& heading, const std::vector<std::string>& items) {
    std::string text = heading + ":", line = "";
    const std::string indent = "    ";
    if (items.empty()) return text + " none\n";
    text += "\n";
    for (const std::string& item : items) {
        // The 2 is for the ", " that would join the item. With 90 characters on the line an item
        // of 8 still fits (100), and one of 9 starts a new line (101). The indent is not counted,
        // so a printed line can reach 104. An item too long by itself gets its own line, because
        // an empty line is never flushed.
        if (!line.empty() && width(line) + width(item) + 2 > line_width) text += indent + line + "\n", line.clear();
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop flushes a line when the next item overflows it, so the last one is still pending
    // here.
    return text + indent + line + "\n";
}

std::vector<std::string> numbered(const Json& labels) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < labels.size(); ++i) items.push_back(std::to_string(i) + " " + labels[i].get<std::string>());
    return items;
}

}  // namespace

std::string dialog_name(long device_id) {
    switch (custom_dialog_for(device_id)) {
        case Custom_Dialog::red_black: return "red/black";
        case Custom_Dialog::finishing: return "finishing";
        case Custom_Dialog::color_user_code: return "colour and user code";
        case Custom_Dialog::general: break;
    }
    // Serves `general` and also any value the switch does not name.
    return "general";
}

Json model_description(const std::string& name, const HT_Std_Plotter_Definition& definition) {
    const long device_id = device_id_of(definition);
    // Because the JSON type is ordered, this is also the order of the keys in the printed JSON.
    return {{"model", name},
            {"device_id", device_id},
            {"dialog", dialog_name(device_id)},
            {"sizes", sizes_json(definition)},
            {"sources", sources_json(device_id)},
            {"standard_roll_media_types", media_types_json(device_id)},
            {"output_trays", option_labels(jobticket::output_tray_row(static_cast<std::int32_t>(device_id)))},
            {"end_emulations", option_labels(jobticket::end_emulation_row(static_cast<std::int32_t>(device_id)))},
            {"res_color_mem", res_color_mem_json(definition)},
            {"settings", settings_json(definition)},
            {"defaults", current_json(definition)}};
}

// Expects a complete description: `d` is const, so [] on an absent key cannot insert one and is a
// precondition failure. Keys that may be absent are read through `contains` or `value` instead.
std::string model_description_text(const Json& d) {
    std::string text = d["model"].get<std::string>() + " (Device_ID " + std::to_string(d["device_id"].get<long>()) +
                       "), " + d["dialog"].get<std::string>() + " settings dialog\n";
    std::vector<std::string> sizes;
    for (const auto& [size, mm] : d["sizes"].items())
        sizes.push_back(size + " " + number_text(mm[0]) + "x" + number_text(mm[1]));
    text += block("Paper sizes (mm)", sizes);
    text += block("Paper sources (media.source)", d["sources"].get<std::vector<std::string>>());
    std::vector<std::string> types = d["standard_roll_media_types"].get<std::vector<std::string>>();
    // Added to the text alone; the JSON lists just the standard rolls.
    types.push_back("any other name: a non-standard roll");
    text += block("Media types (media.type), standard rolls", types);
    text += block("Output trays (OutTrayMode)", numbered(d["output_trays"]));
    text += block("End emulations (EndEmuMode)", numbered(d["end_emulations"]));
    std::vector<std::string> modes;
    for (const Json& e : d["res_color_mem"])
        modes.push_back(e["name"].get<std::string>() + (e["colour"].get<bool>() ? " colour" : " monochrome") +
                        (e.contains("raster") ? ", " + e["raster"].get<std::string>() : std::string()));
    text += block("Resolutions and colour modes (res_color_mem.name)", modes);
    std::vector<std::string> settings;
    // `dump` keeps the JSON form, so a text value appears in quotes and a number without them.
    for (const auto& [key, value] : d["settings"].items()) settings.push_back(key + "=" + value.dump());
    text += block("Custom settings it offers, with their defaults (--set KEY=VALUE)", settings);
    const Json& current = d["defaults"];
    // `value` answers the empty string when the key was left out for want of a configuration.
    text += "Defaults: size " + current.value("size", "") + ", source " + current.value("source", "") + ", " +
            current.value("res_color_mem", "");
    if (current.contains("resolution"))
        text += " at " + number_text(current["resolution"][0]) + "x" + number_text(current["resolution"][1]) + " dpi";
    return text + "\n";
}

}  // namespace trv8::app
