#include "drawing_units.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace trv8::input {

namespace {

constexpr double millimetres_per_inch = 25.4;

struct Unit {
    std::string_view name;
    double units_per_inch;  // 0: device dots, whatever the resolution
};
constexpr std::array<Unit, 3> units = {{{"dots", 0}, {"mm", millimetres_per_inch}, {"in", 1}}};

const Unit* find_unit(std::string_view name) {
    for (const Unit& unit : units)
        if (unit.name == name) return &unit;
    return nullptr;
}

// Both directions must be known, since a physical unit gets a separate scale for x and y.
bool resolution_known(const Drawing_Resolution& r) { return r.x > 0 && r.y > 0; }

// The index of the quote that closes the string opening at `open`, or npos.
std::size_t string_end(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i;
    }
    return std::string_view::npos;
}

std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The string value after the key whose closing quote is at `key_end`, if it is a string.
std::optional<std::string_view> string_value(std::string_view text, std::size_t key_end) {
    std::size_t i = skip_space(text, key_end + 1);
    if (i >= text.size() || text[i] != ':') return std::nullopt;
    i = skip_space(text, i + 1);
    if (i >= text.size() || text[i] != '"') return std::nullopt;
    std::size_t end = string_end(text, i);
    if (end == std::string_view::npos) return std::nullopt;
    return text.substr(i + 1, end - i - 1);
}

// The characters the scan below looks at; a drawing is mostly digits and spaces, passed over.
constexpr std::array<bool, 256> scanned_characters = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("\"{}[],")) table[c] = true;
    return table;
}();

}  // namespace

std::string_view scanned_units(std::string_view text) {
    // Most drawings name no unit: a search finds that at a fraction of the cost of the scan.
    if (text.find("units") == std::string_view::npos) return "dots";
    int depth = 0;
    bool root_object = false, at_key = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!scanned_characters[static_cast<unsigned char>(c)]) continue;
        if (c == '"') {
            std::size_t end = string_end(text, i);
            if (end == std::string_view::npos) break;
            if (at_key && text.substr(i + 1, end - i - 1) == "units") return string_value(text, end).value_or("dots");
            at_key = false;
            i = end;
        } else if (c == '{' || c == '[') {
            if (++depth == 1) root_object = c == '{';
            at_key = depth == 1 && root_object;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            at_key = depth == 1 && root_object;
        }
    }
    return "dots";
}

Drawing_Scale drawing_scale(std::string_view name, const Drawing_Resolution& resolution) {
    const Unit* unit = find_unit(name);
    if (!unit || unit->units_per_inch == 0 || !resolution_known(resolution)) return {};
    // At 600 dots per inch, "mm" gives 600 / 25.4, about 23.62 dots per unit, and "in" gives 600.
    return {resolution.x / unit->units_per_inch, resolution.y / unit->units_per_inch, false};
}

bool units_accepted(std::string_view written, std::string_view scanned, const Drawing_Resolution& resolution) {
    const Unit* unit = find_unit(written);
    return unit && unit->name == scanned && (unit->units_per_inch == 0 || resolution_known(resolution));
}

void check_units(const Json_Node& root, std::string_view scanned, const Drawing_Resolution& resolution) {
    std::optional<Json_Node> node = root.find("units");
    if (!node) return;
    const Json& value = node->value();
    if (value.is_string() && units_accepted(value.get_ref<const std::string&>(), scanned, resolution)) return;
    const Unit* unit = value.is_string() ? find_unit(value.get_ref<const std::string&>()) : nullptr;
    if (!unit) node->fail_expected("one of \"dots\", \"mm\", \"in\"");
    // Only a name written with escapes is parsed as a unit yet not found by the scan.
    if (unit->name != scanned) node->fail("write the unit's name without escapes");
    if (unit->units_per_inch != 0 && !resolution_known(resolution))
        node->fail(std::string(unit->name).insert(0, 1, '"') + "\" needs the device's dots per inch, which are not known here");
}

}  // namespace trv8::input
