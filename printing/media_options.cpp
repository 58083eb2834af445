/*
 * Builds the paper size, source and media type options from what a model's definition offers and
 * stores. media_options calls one builder for each, and a builder takes as default the choice that
 * matches the stored configuration. The size and source builders may leave the default, or the
 * whole list of choices, empty; media_options then drops an option without choices and gives the
 * others their first choice. Both page_size_keyword and the size builder read names through
 * split_size_name, so keyword and label agree on size and orientation.
 */
#include "media_options.h"

#include <algorithm>
#include <array>

#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "jobticket/read_job_inputs.h"
#include "printing/model_settings.h"
#include "option_building.h"
#include "printing/paper_sources.h"

namespace trv8::printing {

namespace {

constexpr std::u16string_view portrait = u"縦", landscape = u"横";

struct Size_Name_Parts {
    std::u16string size;
    bool landscape = false;
};

// The orientation is the last character, with or without an underscore before it: "A1_横" and "A1横"
// both give size "A1" and landscape true. A name that ends in neither word gives nullopt. A name
// that is the word alone gives an empty size, which ascii_keyword turns down.
std::optional<Size_Name_Parts> split_size_name(std::u16string_view name) {
    bool is_landscape = name.ends_with(landscape);
    if (!is_landscape && !name.ends_with(portrait)) return std::nullopt;
    name.remove_suffix(1);
    if (name.ends_with(u'_')) name.remove_suffix(1);
    return Size_Name_Parts{std::u16string(name), is_landscape};
}

bool ascii_keyword(std::u16string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        // The lower bound shuts out spaces and control characters, the upper one DEL and
        // everything beyond ASCII.
        return c > u' ' && c < 0x7f && c != u'/' && c != u':';
    });
}

// The model's unprintable edges in millimetres, from its stored size and printable area:
// left, bottom, right, top. Every size of the model keeps the same edges.
std::array<float, 4> unprintable_edges(const HT_Std_Plotter_Definition& model) {
    const HT_Media_Configuration& media = *model.get_plotter_configuration()->get_media_configuration();
    const HT_Media_Size* size = model.get_plotter_capabilities()->get_media_capabilities()->find_size(media.size_name);
    // With no size to measure against, the edges count as zero and whole sheets are taken as
    // printable.
    if (!size) return {0, 0, 0, 0};
    const auto& area = media.printable_area;  // x-min, x-max, y-min, y-max
    // The area holds positions, so the right and top edges are what remains beyond it: a size 594
    // wide with an x-max of 589 has a right edge of 5. Without the clamp, an area reaching past
    // the sheet would give a negative edge and push the printable area of the sizes off the paper.
    return {std::max(0.0f, area[0]), std::max(0.0f, area[2]), std::max(0.0f, size->x - area[1]),
            std::max(0.0f, size->y - area[3])};
}

Print_Option page_size_option(const HT_Std_Plotter_Definition& model) {
    Print_Option option = make_option("PageSize", "Paper size", "用紙サイズ", Option_Target::media_size);
    std::array<float, 4> edges = unprintable_edges(model);
    const std::u16string& stored = model.get_plotter_configuration()->get_media_configuration()->size_name;
    for (const HT_Media_Size& size : model.get_plotter_capabilities()->get_media_capabilities()->sizes()) {
        std::string keyword = page_size_keyword(size.name);
        // The keyword test must come before parts is dereferenced below: a keyword that is not
        // empty proves that the name splits. A size must also be larger than its two opposite
        // edges together; with edges of 5 and 5, a width of 10 is left out and 11 is kept.
        if (keyword.empty() || size.x <= edges[0] + edges[2] || size.y <= edges[1] + edges[3]) continue;
        std::optional<Size_Name_Parts> parts = split_size_name(size.name);
        std::string text = HT_Utf8(parts->size) + (parts->landscape ? " landscape" : "");
        Print_Choice choice =
            make_choice(keyword, text, HT_Utf8(parts->size) + (parts->landscape ? "横" : "縦"), HT_Utf8(size.name));
        choice.width = size.x, choice.length = size.y;
        // All four are positions from the left and bottom of the sheet, not edge widths: 594 wide
        // with a right edge of 5 gives right = 589.
        choice.left = edges[0], choice.bottom = edges[1], choice.right = size.x - edges[2], choice.top = size.y - edges[3];
        option.choices.push_back(choice);
        // If the stored size was left out above, the default stays empty for media_options to
        // fill.
        if (size.name == stored) option.default_choice = keyword;
    }
    return option;
}

// Sources are named by their kind on the model: rolls, bypass feeds, then sheet sources,
// each counted from 1.
Print_Option input_slot_option(const HT_Std_Plotter_Definition& model) {
    Print_Option option = make_option("InputSlot", "Paper source", "給紙", Option_Target::media_source);
    const std::u16string& stored = model.get_plotter_configuration()->get_media_configuration()->source_name;
    for (const Model_Source& source : model_paper_sources(model)) {
        const bool roll = source.kind == Source_Kind::roll, bypass = source.kind == Source_Kind::bypass;
        std::string text = roll ? "Roll " : bypass ? "Bypass feed " : "Sheet source ";
        std::string text_ja = roll ? "ロール " : bypass ? "手差し " : "カット紙 ";
        // The number counts within one kind, while the name follows the position among all
        // sources, so a label such as "Roll 2 (P1)" shows both.
        std::string suffix = std::to_string(source.number) + " (" + source.name + ")";
        option.choices.push_back(make_choice(source.name, text + suffix, text_ja + suffix, source.name));
        if (HT_Utf16(source.name) == stored) option.default_choice = source.name;
    }
    return option;
}

// The standard-roll names a model may know; any other media is not a standard roll.
constexpr const char16_t* roll_names[] = {u"Roll_Standard1", u"Roll_Standard3", u"Roll_Standard5",
                                          u"Roll_Standard7"};
constexpr const char* other_media = "Other";

Print_Option media_type_option(const HT_Std_Plotter_Definition& model) {
    Print_Option option = make_option("MediaType", "Media type", "用紙種類", Option_Target::media_type);
    auto device_id = static_cast<std::int32_t>(stored_long(model, setting_key::Device_ID));
    const std::u16string& stored = model.get_plotter_configuration()->get_media_configuration()->media_type_name;
    for (const char16_t* name : roll_names) {
        if (!jobticket::is_standard_roll(device_id, name)) continue;
        std::string keyword = HT_Utf8(name);
        // Takes the last character only, so each entry of roll_names has to end in a single digit:
        // "Roll_Standard3" gives "3".
        std::string number = keyword.substr(keyword.size() - 1);
        option.choices.push_back(make_choice(keyword, "Standard roll " + number, "標準ロール " + number, keyword));
        if (name == stored) option.default_choice = keyword;
    }
    // Added for every model, so this option has a choice even when no standard roll is known.
    option.choices.push_back(make_choice(other_media, "Other media", "その他の用紙", other_media));
    if (option.default_choice.empty()) option.default_choice = option.choices.front().keyword;
    return option;
}

}  // namespace

std::string page_size_keyword(std::u16string_view size_name) {
    std::optional<Size_Name_Parts> parts = split_size_name(size_name);
    // The empty result is also how page_size_option learns that a size is to be left out.
    if (!parts || !ascii_keyword(parts->size)) return {};
    return HT_Utf8(parts->size) + (parts->landscape ? ".Transverse" : "");
}

std::vector<Print_Option> media_options(const HT_Std_Plotter_Definition& model) {
    std::vector<Print_Option> options{page_size_option(model), input_slot_option(model), media_type_option(model)};
    // Must run before the loop below, because front() on an empty list of choices is undefined.
    std::erase_if(options, [](const Print_Option& o) { return o.choices.empty(); });
    for (Print_Option& o : options)
        if (o.default_choice.empty()) o.default_choice = o.choices.front().keyword;
    return options;
}

}  // namespace trv8::printing
