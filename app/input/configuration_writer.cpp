/*
 * Turns a plotter definition into the JSON that the configuration reader takes back.
 * configuration_json goes through the configuration and the capabilities, and gives each part that
 * is present to a small function that builds its section; the definition itself is only read. The
 * forms written follow what the reader accepts, down to the order of the printable area and the
 * marker for a complete set of custom items. The model's id is looked up separately, in the
 * capabilities first and then among the items.
 */
#include "configuration_writer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "custom_values.h"
#include "description/custom_settings_schema.h"
#include "json_node.h"

namespace trv8::input {

namespace {

// Floats are written as the shortest decimal that reads back to the same float, and as
// integers when whole, so 584 stays "584" and 0.1f does not become 0.10000000149011612.
Json float_json(float value) {
    // The bound keeps the cast well inside the 64-bit range. It also turns away infinity, which
    // equals its own truncation, while NaN already fails the equality. Negative zero is written as
    // 0.
    if (std::trunc(value) == value && std::fabs(value) < 1e15f) return static_cast<std::int64_t>(value);
    // The shortest form of a float takes about 15 characters at most, as in -1.1754944e-38, so the
    // buffer cannot run out and the error code needs no check.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so result.ptr marks the end of the text. JSON numbers
    // are doubles, and parsing the short text gives the double nearest to 0.1, where widening the
    // float directly would bring its extra digits along.
    return std::stod(std::string(buffer, result.ptr));
}

Json rgb_json(HT_RGB32 color) { return Json::array({color.r, color.g, color.b}); }

Json media_json(const HT_Media_Configuration& media) {
    Json area = Json::array();
    for (float v : media.printable_area) area.push_back(float_json(v));
    return {{"size", HT_Utf8(media.size_name)},     {"source", HT_Utf8(media.source_name)},
            {"type", HT_Utf8(media.media_type_name)}, {"copies", media.copies},
            {"printable_area", area},                {"orientation", media.orientation}};
}

Json io_json(const HT_Plotter_IO_Configuration& io) {
    return {{"method", io.method_code}, {"destination", HT_Utf8(io.destination)}};
}

// The depth code lives with the capabilities' entries, so it is written there only.
Json res_color_mem_json(const HT_ResColorMem_Configuration& rcm) {
    // Only this name is written, since the reader sets the current entry's name from the same
    // field.
    return {{"name", HT_Utf8(rcm.name)},
            {"color_mode", rcm.current.color_mode},
            {"color_code", rcm.current.color_code},
            {"resolution", Json::array({float_json(rcm.current.resolution[0]), float_json(rcm.current.resolution[1])})},
            {"quality_color", rcm.quality_color},
            {"quality_bitonal", rcm.quality_bitonal},
            {"raster_detail", rcm.raster_detail},
            {"merge", rcm.merge}};
}

Json pens_json(const HT_Pen_Configuration& pens) {
    Json list = Json::array();
    for (const HT_Physical_Pen& pen : pens.pens) list.push_back({{"name", HT_Utf8(pen.name)}, {"color", rgb_json(pen.color)}});
    return list;
}

Json custom_items_json(const HT_Std_Custom_Configurations& items) {
    // Starts as an object so that an empty set is written as {}; a default Json is null, which the
    // reader does not take for a section.
    Json object = Json::object();
    for (const auto& item : items.items()) {
        // Stops the whole write rather than skipping the item: the file is marked as the exact
        // set, so an item left out would vanish when it is read back.
        if (!item->get_data())
            throw std::invalid_argument("the custom item \"" + HT_Utf8(item->name()) + "\" has no value to save");
        object[HT_Utf8(item->name())] = custom_data_json(*item->get_data());
    }
    return object;
}

// As the reader takes capabilities back: a text as text, anything else as its long value.
Json capability_json(const HT_Std_Custom_Capability& capability) {
    // A capability without any data also takes the long path below.
    const HT_Custom_Data* data = capability.get_data();
    if (data && data->type() == HT_Custom_Data::Type::string_value) return custom_data_json(*data);
    return capability.get_long();
}

Json capabilities_json(const HT_Std_Plotter_Capabilities& caps) {
    Json json = Json::object();
    if (const auto* custom = caps.get_custom_capabilities()) {
        Json object = Json::object();
        for (const auto& capability : custom->capabilities()) object[HT_Utf8(capability->key())] = capability_json(*capability);
        json["custom"] = object;
    }
    if (const auto* media = caps.get_media_capabilities()) {
        Json sizes = Json::object();
        for (const HT_Media_Size& size : media->sizes())
            sizes[HT_Utf8(size.name)] = Json::array({float_json(size.x), float_json(size.y)});
        json["media_sizes"] = sizes;
    }
    // INT_MAX is also the highest count the reader accepts for this field.
    if (const auto* pens = caps.get_phys_pen_capabilities()) json["physical_pens"] = pens->pen_count(INT_MAX);
    if (const auto* rcm = caps.get_res_color_mem_capabilities()) {
        Json entries = Json::array();
        for (const HT_ResColorMem_Entry& entry : rcm->entries()) {
            Json e = {{"name", HT_Utf8(entry.name)}, {"kind", entry.kind_code}, {"count", entry.count}};
            // An entry without a depth code gets no key at all, so the reader leaves the field
            // unset again instead of storing a made-up number.
            if (entry.depth_code) e["depth_code"] = *entry.depth_code;
            entries.push_back(e);
        }
        json["res_color_mem"] = entries;
    }
    return json;
}

// Null stays null and data of another type becomes null, so the lookups below can pass on whatever
// they found, and HT_Custom_Long is only given long data.
const HT_Custom_Data* long_data(const HT_Custom_Data* data) {
    return data && data->type() == HT_Custom_Data::Type::long_value ? data : nullptr;
}

// Each step yields null when the one before it did, so a part missing at any level simply means no
// id here.
const HT_Custom_Data* capability_device_id(const HT_Std_Plotter_Definition& definition) {
    const auto* caps = definition.get_plotter_capabilities();
    const auto* custom = caps ? caps->get_custom_capabilities() : nullptr;
    const auto* capability = custom ? custom->find(setting_key::Device_ID) : nullptr;
    return capability ? long_data(capability->get_data()) : nullptr;
}

const HT_Custom_Data* item_device_id(const HT_Std_Plotter_Definition& definition) {
    const auto* config = definition.get_plotter_configuration();
    const auto* items = config ? config->get_custom_configuration() : nullptr;
    const auto* item = items ? items->find(setting_key::Device_ID) : nullptr;
    return item ? long_data(item->get_data()) : nullptr;
}

// The model's Device_ID: the capability the model data declares it by, which is what a
// configuration's "model" is matched against, else the configuration's item.
std::optional<long> model_device_id(const HT_Std_Plotter_Definition& definition) {
    // A Device_ID capability that holds something other than a long counts as absent, so the item
    // still gets its turn.
    const HT_Custom_Data* data = capability_device_id(definition);
    if (!data) data = item_device_id(definition);
    if (!data) return std::nullopt;
    return HT_Custom_Long(data);
}

}  // namespace

Json configuration_json(const HT_Std_Plotter_Definition& definition) {
    Json json = Json::object();
    // The test is on the optional, not on the number, so an id of 0 is written too.
    if (auto device_id = model_device_id(definition)) json["model"] = *device_id;
    if (const auto* config = definition.get_plotter_configuration()) {
        if (const auto* media = config->get_media_configuration()) json["media"] = media_json(*media);
        if (const auto* io = config->get_io_configuration()) json["io"] = io_json(*io);
        if (const auto* rcm = config->get_res_color_mem_configuration()) json["res_color_mem"] = res_color_mem_json(*rcm);
        if (const auto* pens = config->get_phys_pen_configuration()) json["pens"] = pens_json(*pens);
        if (const auto* items = config->get_custom_configuration()) {
            json["custom"] = custom_items_json(*items);
            json["custom_exact"] = true;  // read back, these are all the items, not changes to the defaults
        }
    }
    if (const auto* caps = definition.get_plotter_capabilities()) json["capabilities"] = capabilities_json(*caps);
    return json;
}

}  // namespace trv8::input
