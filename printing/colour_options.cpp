/*
 * Turns entry names such as "Color_600" into the ColorModel and Resolution options, and a pair of
 * choices back into one entry of the configuration. split_entry_name parses each name, and
 * colour_entries collects those that parse from the capabilities. The options offer just the
 * colours listed in colour_names, while select_colour_entry searches the parsed entries of every
 * colour. A choice's value is the colour part or the plain number, and that value, not the
 * keyword, is matched against the entries.
 */
#include "colour_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "host/ht_string.h"
#include "option_building.h"
#include "printing/colour_entries.h"

namespace trv8::printing {

namespace {

struct Colour_Name {
    const char* entry_part;  // the colour part of an entry name
    const char* keyword;
    const char* text;
    const char* text_ja;
};

// The order here is the order of the ColorModel choices, and the first one the model has is the
// default when the stored entry's colour is not among them.
constexpr Colour_Name colour_names[] = {
    {"Monochrome", "Gray", "Monochrome", "ﾓﾉｸﾛ"},
    {"Red_Black", "RedBlack", "Red and black", "赤黒"},
    {"Color", "RGB", "Colour", "カラー"},
};

// Colour entries plot with colour raster; the others without.
constexpr int colour_raster_code = 4, monochrome_code = 0;

struct Entry_Name {
    std::string colour;
    int dpi = 0;
};

// Cuts at the last underscore because a colour part may hold one itself: "Red_Black_600" gives
// "Red_Black" and 600. A name with no underscore, with anything but a number after it, or with a
// number that overflows or is not above 0 gives none.
std::optional<Entry_Name> split_entry_name(std::u16string_view name) {
    std::string text = HT_Utf8(name);
    std::size_t cut = text.rfind('_');
    if (cut == std::string::npos) return std::nullopt;
    int dpi = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + cut + 1, end, dpi);
    if (ec != std::errc() || ptr != end || dpi <= 0) return std::nullopt;
    return Entry_Name{text.substr(0, cut), dpi};
}

const Colour_Name* colour_of(const std::string& part) {
    for (const Colour_Name& c : colour_names)
        if (part == c.entry_part) return &c;
    return nullptr;
}

// The entries of the colours the options name.
std::vector<Colour_Entry> named_entries(const HT_Std_Plotter_Definition& model) {
    std::vector<Colour_Entry> entries = colour_entries(model);
    std::erase_if(entries, [](const Colour_Entry& entry) { return !colour_of(entry.colour_part); });
    return entries;
}

std::string dpi_keyword(int dpi) { return std::to_string(dpi) + "dpi"; }

// A Resolution choice's value as a number: "600" is 600; none for anything else.
std::optional<int> dpi_value(const std::string& text) {
    int dpi = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    // Comparing with the number written back refuses other spellings of it: "0600" parses as 600
    // but is not "600".
    if (ec != std::errc() || ptr != text.data() + text.size() || std::to_string(dpi) != text) return std::nullopt;
    return dpi;
}

}  // namespace

int entry_dpi(std::u16string_view entry_name) {
    std::optional<Entry_Name> name = split_entry_name(entry_name);
    // 0 cannot be mistaken for a resolution, since split_entry_name refuses it.
    return name ? name->dpi : 0;
}

bool is_colour_entry(const HT_ResColorMem_Entry& entry) {
    constexpr int monochrome_kind = 3;
    return entry.kind_code != monochrome_kind && entry.count > 0;
}

std::vector<Colour_Entry> colour_entries(const HT_Std_Plotter_Definition& model) {
    std::vector<Colour_Entry> entries;
    if (const auto* capabilities = model.get_plotter_capabilities()->get_res_color_mem_capabilities())
        for (const HT_ResColorMem_Entry& entry : capabilities->entries())
            if (std::optional<Entry_Name> name = split_entry_name(entry.name))
                entries.push_back({entry.name, name->colour, name->dpi, is_colour_entry(entry)});
    return entries;
}

const Colour_Entry* choose_colour_entry(const std::vector<Colour_Entry>& entries,
                                        const std::function<bool(const Colour_Entry&)>& wanted, int dpi,
                                        Dpi_Match match) {
    const Colour_Entry* nearest = nullptr;
    for (const Colour_Entry& entry : entries) {
        if (!wanted(entry)) continue;
        // The strict comparison keeps the earlier entry on a tie: for 450, whichever of 300 and
        // 600 comes first in the list wins.
        if (!nearest || std::abs(entry.dpi - dpi) < std::abs(nearest->dpi - dpi)) nearest = &entry;
    }
    // An entry of exactly `dpi` would have distance 0 and be the nearest, so a nearest entry that
    // differs proves there is none. The result points into `entries`, which must outlive it.
    if (nearest && match == Dpi_Match::exact && nearest->dpi != dpi) return nullptr;
    return nearest;
}

std::vector<Print_Option> colour_options(const HT_Std_Plotter_Definition& model) {
    Print_Option colour = make_option("ColorModel", "Colour", "カラー", Option_Target::colour_model, Option_Group::colour);
    Print_Option resolution =
        make_option("Resolution", "Resolution", "解像度", Option_Target::resolution, Option_Group::colour);
    std::optional<Entry_Name> stored =
        split_entry_name(model.get_plotter_configuration()->get_res_color_mem_configuration()->name);
    std::vector<Colour_Entry> names = named_entries(model);
    for (const Colour_Name& c : colour_names) {
        if (std::none_of(names.begin(), names.end(), [&](const Colour_Entry& n) { return n.colour_part == c.entry_part; }))
            continue;
        colour.choices.push_back(make_choice(c.keyword, c.text, c.text_ja, c.entry_part));
        if (stored && stored->colour == c.entry_part) colour.default_choice = c.keyword;
    }
    std::vector<int> dpis;
    for (const Colour_Entry& n : names) dpis.push_back(n.dpi);
    // Highest resolution first, which makes it the fallback default. The sort must also precede
    // std::unique, which drops only adjacent duplicates: 300, 600, 600 becomes 600, 300.
    std::sort(dpis.begin(), dpis.end(), std::greater<>());
    dpis.erase(std::unique(dpis.begin(), dpis.end()), dpis.end());
    for (int dpi : dpis) {
        resolution.choices.push_back(make_choice(dpi_keyword(dpi), std::to_string(dpi) + " dpi", "", std::to_string(dpi)));
        if (stored && stored->dpi == dpi) resolution.default_choice = dpi_keyword(dpi);
    }
    std::vector<Print_Option> options;
    for (Print_Option* o : {&colour, &resolution}) {
        if (o->choices.empty()) continue;
        // Reached when the stored name does not parse or its part is not among the choices.
        if (o->default_choice.empty()) o->default_choice = o->choices.front().keyword;
        options.push_back(std::move(*o));
    }
    return options;
}

std::vector<std::pair<std::string, std::string>> missing_colour_resolutions(const HT_Std_Plotter_Definition& model) {
    std::vector<std::pair<std::string, std::string>> missing;
    std::vector<Print_Option> options = colour_options(model);
    // Each named entry supplies both a colour and a resolution, so there are either two options,
    // ColorModel first, or none.
    if (options.size() != 2) return missing;
    std::vector<Colour_Entry> names = named_entries(model);
    for (const Print_Choice& c : options[0].choices)
        for (const Print_Choice& r : options[1].choices) {
            // With Monochrome_600, Monochrome_300 and Color_600, the one pair reported is RGB with
            // 300dpi.
            bool known = std::any_of(names.begin(), names.end(), [&](const Colour_Entry& n) {
                return n.colour_part == c.value && std::to_string(n.dpi) == r.value;
            });
            if (!known) missing.emplace_back(c.keyword, r.keyword);
        }
    return missing;
}

void select_colour_entry(HT_Std_Plotter_Definition& model, const std::optional<std::string>& colour_value,
                         const std::optional<std::string>& resolution_value) {
    if (!colour_value && !resolution_value) return;
    HT_ResColorMem_Configuration& rcm = *model.get_plotter_configuration()->get_res_color_mem_configuration();
    std::optional<Entry_Name> stored = split_entry_name(rcm.name);
    // A part not chosen comes from the stored name, so choosing 300 over a stored "Color_600"
    // looks for "Color_300". If that name does not parse, the part stays empty, and an empty
    // resolution ends in the exception below.
    std::string colour = colour_value.value_or(stored ? stored->colour : "");
    std::string dpi = resolution_value.value_or(stored ? std::to_string(stored->dpi) : "");
    const std::vector<Colour_Entry> entries = colour_entries(model);
    const Colour_Entry* entry =
        dpi_value(dpi) ? choose_colour_entry(
                             entries, [&](const Colour_Entry& e) { return e.colour_part == colour; }, *dpi_value(dpi),
                             Dpi_Match::exact)
                       : nullptr;
    // Thrown before the first write, so a refused pair leaves the configuration as it was.
    if (!entry)
        throw Print_Option_Error("ColorModel and Resolution: the model has no " + colour + " mode at " + dpi + " dpi");
    rcm.name = rcm.current.name = entry->name;
    // The code follows the entry's kind and count through is_colour_entry, not the colour in its
    // name.
    rcm.current.color_code = entry->colour ? colour_raster_code : monochrome_code;
    rcm.current.resolution[0] = rcm.current.resolution[1] = static_cast<float>(entry->dpi);
}

}  // namespace trv8::printing
