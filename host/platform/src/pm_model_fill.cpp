/*
 * Copies the capabilities and configuration nodes of one model into the host objects of a plotter
 * definition. The two entry points at the end check the names in their node, then run a helper for
 * each one that is present, in the order of the code, not of the file. A name that is absent
 * leaves the matching part of the definition as it was. Values pass through PM_Fields for kind and
 * range before they are stored. A failure throws at once, and what was set before it stays set.
 */
#include "pm_model_fill.h"

#include <limits>

#include "host/class_factory.h"
#include "host/errors.h"
#include "host/ht_string.h"

namespace {

// These serve as limits where the file may give any 32-bit integer, so the casts to int after the
// check lose nothing.
constexpr long min_int32 = std::numeric_limits<std::int32_t>::min();
constexpr long max_int32 = std::numeric_limits<std::int32_t>::max();
constexpr double max_millimetres = 10000;
constexpr double max_dpi = 4800;

// Turns a missing part of the definition into an exception. Callers fetch the part only when the
// file mentions it, so a definition may lack parts that its model does not use.
template <class T>
T& part(T* object, const PM_Fields& fields, const char* what) {
    if (!object) throw HT_Exception(HT_Utf16(fields.source() + ": the definition has no " + what + " to fill"));
    return *object;
}

// Checks a factory result before it is used; a null pointer is reported as lack of memory.
template <class T>
HT_Smart_Pointer<T> created(HT_Smart_Pointer<T> object, const PM_Fields& fields) {
    if (!object) throw HT_Exception(HT_Utf16(fields.source() + ": out of memory"));
    return object;
}

// A custom value: integers become long data, texts string data, reals double data.
HT_Smart_Pointer<HT_Custom_Data> custom_data(const PM_Fields& fields, const PM_Entry& entry,
                                             const HT_Std_Plotter_Class_Factory& factory) {
    const PM_Value& value = fields.value(entry);
    switch (value.kind) {
        case PM_Value::Kind::integer: {
            auto data = created(factory.HD_Create_Long_Custom_Data(), fields);
            data->set_long(value.integer);
            return data;
        }
        case PM_Value::Kind::text: {
            auto data = created(factory.HD_Create_String_Custom_Data(), fields);
            data->set_string(value.text);
            return data;
        }
        // Reals are handled after the switch, so every path through the function ends in a return.
        case PM_Value::Kind::real: break;
    }
    auto data = created(factory.HD_Create_Double_Custom_Data(), fields);
    data->set_double(value.real);
    return data;
}

// A set given in place (a node) or named (a text naming a node of `sets` at the root).
const PM_Node& set_of(const PM_Fields& fields, const PM_Node& root, const PM_Entry& entry, std::u16string_view sets) {
    // A node is used as it stands, without looking at the shared sets.
    if (entry.is_node()) return *entry.node;
    if (entry.values.size() != 1 || entry.values.front().kind != PM_Value::Kind::text)
        fields.expected(entry, "a node or the quoted name of a set in \\" + HT_Utf8(sets));
    const std::u16string& name = entry.values.front().text;
    const PM_Entry* all = root.find(sets);
    // The name is matched whole, one level down: "A" under sets Media_Sets finds \Media_Sets\A. It
    // is not split as a path.
    const PM_Entry* set = all && all->is_node() ? all->node->find(name) : nullptr;
    if (!set || !set->is_node())
        fields.fail(entry, entry.values.front().column, "no set \"" + HT_Utf8(name) + "\" in \\" + HT_Utf8(sets));
    return *set->node;
}

// Names are free here, so there is no check against a list; each entry becomes one capability
// under its own name.
void fill_custom_capabilities(const PM_Fields& fields, const PM_Node& node, HT_Std_Custom_Capabilities& custom) {
    const HT_Std_Plotter_Class_Factory factory;
    for (const PM_Entry& entry : node.entries)
        custom.add(
            created(factory.HD_Create_Custom_Capability(entry.name, custom_data(fields, entry, factory)), fields));
}

void fill_media_sizes(const PM_Fields& fields, const PM_Node& set, HT_Media_Capabilities& media) {
    for (const PM_Entry& entry : set.entries) {
        // Both numbers must be at least 1, so a zero or negative size fails. The range is checked
        // in double before narrowing to float.
        std::vector<double> size = fields.numbers(entry, 2, 1, max_millimetres);
        media.add_size({entry.name, static_cast<float>(size[0]), static_cast<float>(size[1])});
    }
}

void fill_res_color_mem_entries(const PM_Fields& fields, const PM_Node& set, HT_ResColorMem_Capabilities& rcm) {
    for (const PM_Entry& item : set.entries) {
        // Unlike a media size, each item must itself be a node. Keys it omits keep the defaults of
        // HT_ResColorMem_Entry.
        const PM_Node& node = fields.node(item);
        fields.only(node, {u"kind", u"count", u"depth_code"});
        HT_ResColorMem_Entry entry;
        entry.name = item.name;
        if (auto v = node.find(u"kind")) entry.kind_code = static_cast<int>(fields.integer(*v, min_int32, max_int32));
        if (auto v = node.find(u"count")) entry.count = static_cast<int>(fields.integer(*v, min_int32, max_int32));
        if (auto v = node.find(u"depth_code"))
            entry.depth_code = static_cast<int>(fields.integer(*v, min_int32, max_int32));
        // Added only when all its keys have been read, so a bad item is never added half filled.
        rcm.add(std::move(entry));
    }
}

std::array<float, 4> printable_area(const PM_Fields& fields, const PM_Entry& entry) {
    std::vector<double> v = fields.numbers(entry, 4, 0, max_millimetres);
    // The order is x-min, x-max, y-min, y-max: 0, 210, 0, 297 passes, while 0, 0, 210, 297 fails
    // because the first pair is equal.
    if (!(v[0] < v[1]) || !(v[2] < v[3]))
        fields.fail(entry, entry.values.front().column, "expected x-min below x-max and y-min below y-max");
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

// "P0" to "P21" as the driver writes them: no sign, no leading zero. Read digit by digit rather
// than compared with built names ("P" + a number), which GCC 12 at -O3 warns about (-Wrestrict).
bool is_source_name(std::u16string_view name) {
    // At most two digits follow the P, so number cannot pass 99.
    if (name.size() < 2 || name.size() > 3 || name[0] != u'P') return false;
    int number = 0;
    for (char16_t c : name.substr(1)) {
        if (c < u'0' || c > u'9') return false;
        number = number * 10 + (c - u'0');
    }
    // "P0" passes since the zero rule applies to three characters only; "P07" fails by that rule
    // and "P22" by the limit.
    return number <= 21 && !(name.size() == 3 && name[1] == u'0');
}

std::u16string media_source(const PM_Fields& fields, const PM_Entry& entry) {
    std::u16string name = fields.text(entry);
    if (is_source_name(name)) return name;
    // Does not return, so the function needs no value here.
    fields.fail(entry, entry.values.front().column, "expected a source name from \"P0\" to \"P21\"");
}

// Each key is optional and is written as soon as it is read; keys left out keep the value the
// definition already has.
void fill_media(const PM_Fields& fields, const PM_Node& node, HT_Media_Configuration& media) {
    fields.only(node, {u"size", u"source", u"type", u"copies", u"printable_area", u"orientation"});
    if (auto v = node.find(u"size")) media.size_name = fields.text(*v);
    if (auto v = node.find(u"source")) media.source_name = media_source(fields, *v);
    if (auto v = node.find(u"type")) media.media_type_name = fields.text(*v);
    if (auto v = node.find(u"copies")) media.copies = static_cast<int>(fields.integer(*v, 1, 999));
    if (auto v = node.find(u"printable_area")) media.printable_area = printable_area(fields, *v);
    if (auto v = node.find(u"orientation")) media.orientation = fields.flag(*v);
}

void fill_res_color_mem(const PM_Fields& fields, const PM_Node& node, HT_ResColorMem_Configuration& rcm) {
    fields.only(node, {u"name", u"color_mode", u"color_code", u"resolution", u"quality_color", u"quality_bitonal",
                       u"raster_detail", u"merge"});
    // Written to both places so that the configuration and its current entry carry the same name.
    if (auto v = node.find(u"name")) rcm.name = rcm.current.name = fields.text(*v);
    if (auto v = node.find(u"color_mode"))
        rcm.current.color_mode = static_cast<int>(fields.integer(*v, min_int32, max_int32));
    if (auto v = node.find(u"color_code"))
        rcm.current.color_code = static_cast<int>(fields.integer(*v, min_int32, max_int32));
    if (auto v = node.find(u"resolution")) {
        // Both numbers must be given even when they are equal: a lone 600 is refused for its
        // count.
        std::vector<double> dpi = fields.numbers(*v, 2, 1, max_dpi);
        rcm.current.resolution[0] = static_cast<float>(dpi[0]);
        rcm.current.resolution[1] = static_cast<float>(dpi[1]);
    }
    if (auto v = node.find(u"quality_color")) rcm.quality_color = static_cast<int>(fields.integer(*v, 0, 6));
    if (auto v = node.find(u"quality_bitonal")) rcm.quality_bitonal = static_cast<int>(fields.integer(*v, 0, 6));
    if (auto v = node.find(u"raster_detail")) rcm.raster_detail = static_cast<int>(fields.integer(*v, 0, 100));
    if (auto v = node.find(u"merge")) rcm.merge = fields.flag(*v);
}

void fill_custom_items(const PM_Fields& fields, const PM_Node& node, HT_Std_Custom_Configurations& items) {
    const HT_Std_Plotter_Class_Factory factory;
    // As with custom capabilities, any name is accepted. A false result from set is reported as
    // lack of memory.
    for (const PM_Entry& entry : node.entries)
        if (!items.set(entry.name, custom_data(fields, entry, factory)))
            throw HT_Exception(HT_Utf16(fields.source() + ": out of memory"));
}

}  // namespace

void PM_Fill_Capabilities(const PM_Fields& fields, const PM_Node& root, const PM_Entry& capabilities,
                          HT_Std_Plotter_Capabilities& caps) {
    const PM_Node& node = fields.node(capabilities);
    // Runs before the first helper, so an unknown name at this level fails with nothing filled
    // yet.
    fields.only(node, {u"custom", u"media_sizes", u"physical_pens", u"res_color_mem"});
    if (auto v = node.find(u"custom"))
        fill_custom_capabilities(fields, fields.node(*v),
                                 part(caps.get_custom_capabilities(), fields, "custom capabilities"));
    if (auto v = node.find(u"media_sizes"))
        fill_media_sizes(fields, set_of(fields, root, *v, u"Media_Sets"),
                         part(caps.get_media_capabilities(), fields, "media capabilities"));
    // A plain integer rather than a node, and zero is accepted.
    if (auto v = node.find(u"physical_pens"))
        part(caps.get_phys_pen_capabilities(), fields, "physical-pen capabilities")
            .set_pen_count(static_cast<int>(fields.integer(*v, 0, max_int32)));
    if (auto v = node.find(u"res_color_mem"))
        fill_res_color_mem_entries(
            fields, set_of(fields, root, *v, u"Res_Color_Mem_Sets"),
            part(caps.get_res_color_mem_capabilities(), fields, "resolution/colour/memory capabilities"));
}

// Takes no root, unlike the capabilities: configuration values are given in place and cannot name
// a shared set.
void PM_Fill_Configuration(const PM_Fields& fields, const PM_Entry& configuration,
                           HT_Std_Plotter_Configuration& config) {
    const PM_Node& node = fields.node(configuration);
    fields.only(node, {u"custom", u"media", u"res_color_mem"});
    if (auto v = node.find(u"custom"))
        fill_custom_items(fields, fields.node(*v),
                          part(config.get_custom_configuration(), fields, "custom configuration"));
    if (auto v = node.find(u"media"))
        fill_media(fields, fields.node(*v), part(config.get_media_configuration(), fields, "media configuration"));
    if (auto v = node.find(u"res_color_mem"))
        fill_res_color_mem(
            fields, fields.node(*v),
            part(config.get_res_color_mem_configuration(), fields, "resolution/colour/memory configuration"));
}
