/*
 * Puts device escapes and device commands into words for people to read. Escapes are told apart by
 * the start of their payload, commands by their second number, and the helpers above the two entry
 * points word the codes inside them. Nothing is rejected: an unlisted code is shown as it stands,
 * and a form that is not recognised gets a fixed "not known" text.
 */
#include "device_meaning.h"

#include <map>
#include <vector>

namespace trv8::preview {

namespace {

// Listed codes come first; then P with a suffix is a program, so "P12" gives "program 12". A lone
// "P" or another code is returned unchanged.
std::string emulation(std::string_view code)
{
    static const std::map<std::string_view, std::string> names = {
        {"GL2", "HP-GL/2"}, {"QLL", "QUILL"}, {"TRC", "TORC"},
        {"V00", "VANE"},    {"KTF", "KTIFF"}, {"KPS", "PostScript 3"},
    };
    const auto found = names.find(code);
    if (found != names.end()) return found->second;
    if (code.size() > 1 && code[0] == 'P') return "program " + std::string(code.substr(1));
    return std::string(code);
}

std::string bypass_paper(std::string_view code)
{
    static const std::map<std::string_view, std::string> names = {
        {"0", "plain paper"},
        {"4", "recycled paper"},
        {"5", "special paper"},
        {"6", "tracing paper"},
    };
    const auto found = names.find(code);
    return found != names.end() ? found->second : "paper type " + std::string(code);
}

// "A1", "A1R", "A3.Plain": the size, whether the sheet is fed turned, and the paper type.
std::string paper_size(std::string_view code)
{
    std::string type;
    if (const auto dot = code.find('.'); dot != std::string_view::npos) {
        type = ", " + std::string(code.substr(dot + 1)) + " paper";
        code = code.substr(0, dot);
    }
    std::string size(code);
    // The type is already cut off, so the R is the last character even in "A1R.Plain", which gives
    // "A1 fed turned, Plain paper". Codes of two characters or fewer keep a final R as part of the
    // size.
    if (size.size() > 2 && size.back() == 'R') {
        size.pop_back();
        return size + " fed turned" + type;
    }
    return size + type;
}

// The parts are views into s and last no longer than its text. Empty parts are kept, so the number
// of parts is one more than the number of separators.
std::vector<std::string_view> split(std::string_view s, char by)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        // The extra turn at s.size() emits the last part, which no separator ends.
        if (i == s.size() || s[i] == by) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string on_off(long v)
{
    return v == 1 ? "on" : v == 2 ? "off" : "value " + std::to_string(v);
}

// Takes the whole list rather than one value, so that a missing width shows as "?" and not as 0
// mm.
std::string margin(const char* side, const std::vector<long>& v)
{
    return std::string(side) + " margin: " + (v.size() >= 3 ? std::to_string(v[2]) + " mm" : std::string("?"));
}

}  // namespace

std::string device_escape_meaning(std::string_view payload, bool short_form)
{
    if (short_form && payload == "80") return "output tray as set at the printer";
    if (payload.starts_with("!") && payload.find('@') != std::string_view::npos)
        return "emulation: " + emulation(payload.substr(payload.find('@') + 1));
    if (payload.starts_with("51@")) return "roll paper size: " + paper_size(payload.substr(3));
    if (payload.starts_with("52@")) return "bypass sheet size: " + paper_size(payload.substr(3));
    if (payload == "5@CT") return "cut-sheet feed";
    if (payload.starts_with("?6T,")) return "bypass feed: " + bypass_paper(payload.substr(4));
    // The sizes follow the prefix directly: "?5297,420,R" splits into 297, 420 and R and gives
    // "turned sheet size: 297 x 420 mm". Another count of parts or another last letter falls
    // through to the unknown text.
    if (payload.starts_with("?5")) {
        const auto parts = split(payload.substr(2), ',');
        if (parts.size() == 3 && parts[2] == "R")
            return "turned sheet size: " + std::string(parts[0]) + " x " + std::string(parts[1]) + " mm";
        if (parts.size() == 3 && parts[2] == "T")
            return "bypass sheet of its own size: " + std::string(parts[0]) + " x " + std::string(parts[1]) + " mm";
    }
    return "device escape not known to the summary";
}

// The values are -1, the command's code, then its arguments: -1,43,3 gives "paper source: roll". A
// break out of the switch means that the code is known but its argument is not, and ends in the
// same text as an unknown code.
std::string device_command_meaning(const decoder::Piece& command)
{
    const std::vector<long> v = command.ints();
    if (v.size() < 2 || v[0] != -1) return "device command not known to the summary";
    // A missing argument reads as 0, so a bare code 46 gives "roll 0".
    const long a = v.size() >= 3 ? v[2] : 0;
    switch (v[1]) {
    case 43:
        if (a == 3) return "paper source: roll";
        if (a == 1) return "paper source: sheet";
        if (a == 5) return "paper source: roll, for a size that is not standard";
        break;
    case 25:
        if (a == 2) return "feed from the roll";
        if (a == 1) return "feed sheets";
        break;
    case 46: return "roll " + std::to_string(a);
    case 24: return "sheet feeder " + std::to_string(a);
    case 23:
        if (a == 2) return "media: standard roll";
        if (a == 3) return "media: not a standard roll, or a size of its own";
        break;
    case 42: return "mirrored printing: " + on_off(a);
    case 95: return margin("top", v);
    case 96: return margin("bottom", v);
    case 97: return margin("left", v);
    case 98: return margin("right", v);
    case 99:
        if (a == 1) return "plot position on the roll: centre";
        if (a == 2) return "plot position on the roll: right";
        if (a == 3) return "plot position on the roll: left";
        break;
    case 103:
        if (a == 1) return "feed direction: landscape first";
        if (a == 2) return "feed direction: portrait first";
        break;
    case 72: {
        // The first argument chooses pens (3) or images (2), and the value for red differs between
        // them: 1 for pens, 2 for images.
        const long b = v.size() >= 4 ? v[3] : 0;
        if (a == 3) return b == 1 ? "red pens print in red" : "red pens print in black";
        if (a == 2) return b == 2 ? "images print in red" : "images print in black";
        break;
    }
    case 6:
        if (a == 2) return "back to the QUILL emulation after the job";
        break;
    default: break;
    }
    return "device command not known to the summary";
}

}  // namespace trv8::preview
