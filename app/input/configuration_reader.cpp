/*
 * Applies the sections of a configuration's JSON to a plotter definition. apply_configuration
 * checks the top-level keys and then hands each section present to its own function, with the
 * capabilities first and the check against the model last. Plain fields are written straight into
 * the existing parts, while pens, custom items and the capability lists are built as new objects
 * and attached once they are complete. Values are checked as they are read, so when a later
 * section throws, the earlier ones have already been applied.
 */
#include "configuration_reader.h"

#include <array>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "configuration_objects.h"
#include "custom_values.h"
#include "host/class_factory.h"
#include "jobticket/read_job_inputs.h"
#include "json_values.h"
#include "model_choice_reader.h"
#include "input/paper_size.h"
#include "model_offers.h"

namespace trv8::input {

namespace {

constexpr double max_millimetres = 10000;
constexpr double max_dpi = 4800;
// Keeps a pen count within range for the cast to int.
constexpr std::int64_t max_int32 = std::numeric_limits<std::int32_t>::max();

// "P0" to "P21", exactly as the driver matches them.
std::string media_source(const Json_Node& node) {
    // media_source_index serves only as the test for a known name, a negative answer meaning
    // unknown; the text itself is stored, not the index. fail_expected leaves by exception, so no
    // return follows it.
    if (node.value().is_string() && jobticket::media_source_index(HT_Utf16(node.text())) >= 0) return node.text();
    node.fail_expected("a source name from \"P0\" to \"P21\"");
}

// The order is both x values, then both y values, not corner by corner: [5, 205, 5, 292] is
// accepted, while the corner order [5, 5, 205, 292] fails because x-min 5 is not below x-max 5.
std::array<float, 4> printable_area(const Json_Node& node) {
    node.expect_array(4, 4, "[x-min, x-max, y-min, y-max] in millimetres");
    std::array<float, 4> area{};
    for (std::size_t i = 0; i < 4; ++i) area[i] = static_cast<float>(node.element(i).number(0, max_millimetres));
    // Equal bounds are refused as well as reversed ones, so the area always has a width and a
    // height. The comparison uses the stored floats, so two numbers that differ in the file but
    // round to the same float, such as 100 and 100.000001, are refused too.
    if (!(area[0] < area[1]) || !(area[2] < area[3])) node.fail_expected("x-min below x-max and y-min below y-max");
    return area;
}

// The lower bound is 1 rather than 0, so a size with no width or height cannot get in.
std::array<float, 2> millimetre_pair(const Json_Node& node) {
    node.expect_array(2, 2, "[x, y] in millimetres");
    return {static_cast<float>(node.element(0).number(1, max_millimetres)),
            static_cast<float>(node.element(1).number(1, max_millimetres))};
}

// A pen number as text of decimal digits or as an integer, kept as text.
std::u16string pen_name(const Json_Node& node) {
    constexpr std::string_view expectation = "a pen number from 1 to 255, as an integer or decimal text";
    if (node.value().is_number_integer()) return HT_Utf16(std::to_string(node.integer(1, 255)));
    if (!node.value().is_string()) node.fail_expected(expectation);
    std::string text = node.text();
    // The limit of three digits comes before std::stoi, which therefore cannot overflow or throw.
    // Text that is empty, too long or not all digits becomes 0 and fails the range check below.
    // "007" passes as 7 and keeps its zeros in the result; "256" is out of range, and "-1" fails
    // on the minus sign.
    bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    int number = digits ? std::stoi(text) : 0;
    if (number < 1 || number > 255) node.fail_expected(expectation);
    return HT_Utf16(text);
}

// `sizes` is fetched after the capabilities section has been applied, so a size that the same file
// declares under capabilities.media_sizes is found here.
void apply_media(const Json_Node& node, HT_Media_Configuration& media, const HT_Media_Capabilities* sizes) {
    node.expect_object({"size", "source", "type", "copies", "printable_area", "orientation"});
    if (auto v = node.find("size")) {
        // Without a printable area of its own, the size keeps the margins the area left on the
        // size before (the model's), so the window follows the paper. A size the model lacks is
        // refused after all sections are read.
        const std::u16string name = HT_Utf16(v->non_empty_text());
        const HT_Media_Size* size = sizes ? sizes->find_size(name) : nullptr;
        // use_paper_size needs the media as it still stands, with the old size and its area, so
        // the new name must not be stored before this call. With no size list, an unknown name or
        // a printable area given in the file, only the name is stored.
        if (size && !node.find("printable_area")) use_paper_size(media, *sizes, *size);
        else media.size_name = name;
    }
    if (auto v = node.find("source")) media.source_name = HT_Utf16(media_source(*v));
    if (auto v = node.find("type")) media.media_type_name = HT_Utf16(v->text());
    if (auto v = node.find("copies")) media.copies = static_cast<int>(v->integer(1, 999));
    if (auto v = node.find("printable_area")) media.printable_area = printable_area(*v);
    if (auto v = node.find("orientation")) media.orientation = v->boolean();
}

void apply_io(const Json_Node& node, HT_Plotter_IO_Configuration& io) {
    node.expect_object({"method", "destination"});
    if (auto v = node.find("method")) io.method_code = static_cast<int>(v->integer(0, 255));
    // An empty destination is accepted, unlike an empty media size or res_color_mem name, which
    // are read with non_empty_text().
    if (auto v = node.find("destination")) io.destination = HT_Utf16(v->text());
}

// Stores the depth code in the capabilities' entry `name`, creating the entry when missing.
void set_depth_code(HT_ResColorMem_Capabilities& caps, const std::u16string& name, int depth_code) {
    // find() gives read-only access, so the entry is copied, changed and added again. The copy
    // carries over the stored kind and count, which a fresh entry would lose. This relies on add()
    // putting the entry in the place of one with the same name.
    HT_ResColorMem_Entry entry;
    if (const HT_ResColorMem_Entry* stored = caps.find(name)) entry = *stored;
    entry.name = name;
    entry.depth_code = depth_code;
    caps.add(std::move(entry));
}

void apply_res_color_mem(const Json_Node& node, HT_ResColorMem_Configuration& rcm, HT_ResColorMem_Capabilities& caps) {
    node.expect_object({"name", "color_mode", "color_code", "resolution", "depth_code", "quality_color",
                        "quality_bitonal", "raster_detail", "merge"});
    // The name is held both in the configuration and in its current entry; both are set together
    // so that they agree.
    if (auto v = node.find("name")) rcm.name = rcm.current.name = HT_Utf16(v->non_empty_text());
    if (auto v = node.find("color_mode")) rcm.current.color_mode = v->int32();
    if (auto v = node.find("color_code")) rcm.current.color_code = v->int32();
    if (auto v = node.find("resolution")) {
        v->expect_array(2, 2, "[x, y] in dots per inch");
        rcm.current.resolution[0] = static_cast<float>(v->element(0).number(1, max_dpi));
        rcm.current.resolution[1] = static_cast<float>(v->element(1).number(1, max_dpi));
    }
    if (auto v = node.find("quality_color")) rcm.quality_color = static_cast<int>(v->integer(0, 6));
    if (auto v = node.find("quality_bitonal")) rcm.quality_bitonal = static_cast<int>(v->integer(0, 6));
    if (auto v = node.find("raster_detail")) rcm.raster_detail = static_cast<int>(v->integer(0, 100));
    if (auto v = node.find("merge")) rcm.merge = v->boolean();
    // Comes last because the code is filed under the current name, which "name" may just have
    // changed. With "A" stored, {"name": "B", "depth_code": 8} writes 8 to entry "B" and leaves
    // "A" alone.
    if (auto v = node.find("depth_code")) set_depth_code(caps, rcm.current.name, v->int32());
}

// Builds a separate list that the caller attaches only when every pen has been read, so a bad pen
// leaves the definition's old pens in place. An empty list is valid and gives a configuration
// without pens.
HT_Smart_Pointer<HT_Pen_Configuration> read_pens(const Json_Node& node) {
    auto pens = created(HT_Std_Plotter_Class_Factory().HD_Create_Pen_Configuration());
    std::size_t count = node.expect_array(0, 255, "a list of up to 255 pens");
    for (std::size_t i = 0; i < count; ++i) {
        Json_Node pen = node.element(i);
        pen.expect_object({"name", "color"});
        pens->pens.push_back({pen_name(pen.member("name")), rgb_color(pen.member("color"))});
    }
    return pens;
}

// The items the section names, in its order; with `over`, on top of a copy of those items, each
// one named changing its value in its place.
HT_Smart_Pointer<HT_Std_Custom_Configurations> read_custom_items(const Json_Node& node,
                                                                  const HT_Std_Custom_Configurations* over) {
    const HT_Std_Plotter_Class_Factory factory;
    // Working on a clone leaves the definition's own items untouched until all values have been
    // read; a bad value throws before the caller attaches the result.
    auto items = over ? created(over->clone()) : created(factory.HD_Create_Custom_Configurations());
    node.expect_object();
    node.for_each_member([&](const std::string& key, const Json_Node& value) {
        // A false answer from set() is treated like a failed creation, so an item is not silently
        // lost.
        if (!items->set(HT_Utf16(key), custom_item_data(key, value))) throw std::bad_alloc();
    });
    return items;
}

// "custom" changes the items it names and keeps the rest; "custom_exact": true makes it the
// whole set, as a saved configuration says it.
void apply_custom(const Json_Node& root, HT_Std_Plotter_Configuration& config) {
    std::optional<Json_Node> exact = root.find("custom_exact");
    // "custom_exact": false acts as if the key were left out.
    const bool replace = exact && exact->boolean();
    std::optional<Json_Node> custom = root.find("custom");
    if (!custom) {
        // Refused rather than taken as an empty set, which would drop every item. A file that
        // wants no items says so with "custom": {} beside "custom_exact": true.
        if (replace) exact->fail("\"custom_exact\" needs a \"custom\" section");
        return;
    }
    // A null second argument starts from an empty set, so only the items in the file remain;
    // otherwise they are laid over the present ones.
    config.set_custom_configuration(read_custom_items(*custom, replace ? nullptr : config.get_custom_configuration()));
}

HT_Smart_Pointer<HT_Std_Custom_Capabilities> read_custom_capabilities(const Json_Node& node) {
    auto caps = created(HT_Std_Plotter_Class_Factory().HD_Create_Custom_Capabilities());
    node.expect_object();
    node.for_each_member([&](const std::string& key, const Json_Node& value) {
        caps->add(created(HT_Make<HT_Std_Custom_Capability>(HT_Utf16(key), custom_capability_data(key, value))));
    });
    return caps;
}

HT_Smart_Pointer<HT_Media_Capabilities> read_media_sizes(const Json_Node& node) {
    auto media = created(HT_Std_Plotter_Class_Factory().HD_Create_Media_Capabilities());
    node.expect_object();
    node.for_each_member([&](const std::string& name, const Json_Node& value) {
        // A key has no node of its own, so the failure is reported at the value that belongs to
        // it.
        if (name.empty()) value.fail("empty key; expected a size name");
        auto [x, y] = millimetre_pair(value);
        media->add_size({HT_Utf16(name), x, y});
    });
    return media;
}

HT_Smart_Pointer<HT_ResColorMem_Capabilities> read_res_color_mem_entries(const Json_Node& node) {
    auto caps = created(HT_Std_Plotter_Class_Factory().HD_Create_ResColorMem_Capabilities());
    std::size_t count = node.expect_array(0, 1000, "a list of resolution/colour/memory entries");
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        Json_Node item = node.element(i);
        item.expect_object({"name", "kind", "count", "depth_code"});
        Json_Node name_node = item.member("name");
        std::string name = name_node.non_empty_text();
        // insert() answers false for a name seen before. Entries are looked up by name, so a
        // second one with the same name would make the lookup ambiguous.
        if (!names.insert(name).second) name_node.fail("the entry \"" + name + "\" is listed twice");
        HT_ResColorMem_Entry entry;
        entry.name = HT_Utf16(name);
        // Fields left out keep what a new entry starts with.
        if (auto v = item.find("kind")) entry.kind_code = v->int32();
        if (auto v = item.find("count")) entry.count = v->int32();
        if (auto v = item.find("depth_code")) entry.depth_code = v->int32();
        caps->add(std::move(entry));
    }
    return caps;
}

// Three of the four fields replace a whole part, so a pointer to the old part taken before this
// call no longer leads to the one in `caps`. That is why apply_configuration fetches the media and
// colour parts only afterwards. "physical_pens" instead changes the count inside the existing pen
// part.
void apply_capabilities(const Json_Node& node, HT_Std_Plotter_Capabilities& caps) {
    node.expect_object({"custom", "media_sizes", "physical_pens", "res_color_mem"});
    if (auto v = node.find("custom")) caps.set_custom_capabilities(read_custom_capabilities(*v));
    if (auto v = node.find("media_sizes")) caps.set_media_capabilities(read_media_sizes(*v));
    if (auto v = node.find("physical_pens"))
        caps.get_phys_pen_capabilities()->set_pen_count(static_cast<int>(v->integer(0, max_int32)));
    if (auto v = node.find("res_color_mem")) caps.set_res_color_mem_capabilities(read_res_color_mem_entries(*v));
}

}  // namespace

void apply_configuration(const Json_Node& root, HT_Std_Plotter_Definition& definition,
                         const std::string& model_name) {
    root.expect_object({"model", "media", "io", "res_color_mem", "pens", "custom", "custom_exact", "capabilities"});
    if (auto v = root.find("model")) read_model_choice(*v);  // the host loads the model; here it is only checked
    HT_Std_Plotter_Capabilities& caps = *definition.get_plotter_capabilities();
    HT_Std_Plotter_Configuration& config = *definition.get_plotter_configuration();
    // Capabilities first: res_color_mem.depth_code writes into their entries.
    if (auto v = root.find("capabilities")) apply_capabilities(*v, caps);
    if (auto v = root.find("media")) apply_media(*v, *config.get_media_configuration(), caps.get_media_capabilities());
    if (auto v = root.find("io")) apply_io(*v, *config.get_io_configuration());
    if (auto v = root.find("res_color_mem"))
        apply_res_color_mem(*v, *config.get_res_color_mem_configuration(), *caps.get_res_color_mem_capabilities());
    if (auto v = root.find("pens")) config.set_phys_pen_configuration(read_pens(*v));
    // Called even without a "custom" section, because a lone "custom_exact" still has to be
    // checked.
    apply_custom(root, config);
    // Needs the finished definition: apply_media stores a size name even when the list lacks it
    // and leaves the refusal to this check.
    check_model_offers(root, definition, model_name);
}

}  // namespace trv8::input
