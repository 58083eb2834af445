/*
 * Converts between the model data's size names and PWG names. pwg_media_name splits off the
 * orientation mark and builds a standard or custom name; find_media does not parse a name but
 * builds each size's name again and compares, so the two directions cannot drift apart.
 */
#include "media_names.h"

#include <cups/cups.h>

#include <cmath>
#include <cstdlib>

#include "ipp_keyword.h"

namespace trv8::printer_app {

namespace {

constexpr std::u16string_view portrait = u"縦", landscape = u"横";

struct Size_Parts {
    std::u16string_view base;  // "A1", "A1x2", ...
    bool portrait = false, landscape = false;
};

// "A1_縦" gives base "A1" with portrait set. A name without a mark leaves both flags false, and the
// base is a view into the name, so the name must outlive the parts.
Size_Parts size_parts(std::u16string_view name) {
    Size_Parts parts{name};
    if (name.ends_with(portrait)) parts.portrait = true, parts.base = name.substr(0, name.size() - portrait.size());
    else if (name.ends_with(landscape))
        parts.landscape = true, parts.base = name.substr(0, name.size() - landscape.size());
    if (parts.base.ends_with(u'_')) parts.base.remove_suffix(1);
    return parts;
}

// "A1" gives "iso_a1", "B2" "jis_b2" (the Japanese B series); other bases none.
std::string standard_prefix(std::u16string_view base) {
    // Exactly one letter and one digit qualify, so "A1x2" and "A10" get no standard name.
    if (base.size() != 2 || base[1] < u'0' || base[1] > u'9') return {};
    if (base[0] == u'A') return std::string("iso_a") + static_cast<char>(base[1]);
    if (base[0] == u'B') return std::string("jis_b") + static_cast<char>(base[1]);
    return {};
}

int hundredths(double mm) { return static_cast<int>(std::lround(mm * 100)); }

}  // namespace

std::string pwg_media_name(const Media_Size& size) {
    const Size_Parts parts = size_parts(size.name);
    // Only portrait sizes ask for a standard prefix, as the standard names give the short side
    // first.
    std::string prefix = parts.portrait ? standard_prefix(parts.base) : std::string();
    std::string name;
    if (prefix.empty()) {
        prefix = "custom";
        std::string base = keyword_text(parts.base);
        // A base with no ASCII letters or digits leaves an empty keyword, so "size" stands in; the
        // dimensions in the full name still tell such sizes apart.
        name = (base.empty() ? "size" : base) + (parts.landscape ? "-landscape" : "");
    } else {
        // Splits after the three-letter class: "iso_a1" gives name "a1" and prefix "iso".
        name = prefix.substr(4);
        prefix = prefix.substr(0, 3);
    }
    char keyword[128];
    if (!pwgFormatSizeName(keyword, sizeof keyword, prefix.c_str(), name.c_str(), hundredths(size.width_mm),
                           hundredths(size.length_mm), "mm"))
        return {};
    return keyword;
}

const Media_Size* find_media(const Model& model, std::string_view pwg_name, int width, int length) {
    // An empty request is skipped because pwg_media_name returns empty text on failure, and the
    // two would otherwise match.
    for (const Media_Size& size : model.sizes)
        if (!pwg_name.empty() && pwg_media_name(size) == pwg_name) return &size;
    if (width <= 0 || length <= 0) return nullptr;
    // Runs only after no name matched. The first size within 100 hundredths on both sides wins, so
    // 59450 x 84100 finds a 594 x 841 mm size.
    for (const Media_Size& size : model.sizes)
        if (std::abs(hundredths(size.width_mm) - width) <= 100 && std::abs(hundredths(size.length_mm) - length) <= 100)
            return &size;
    return nullptr;
}

}  // namespace trv8::printer_app
