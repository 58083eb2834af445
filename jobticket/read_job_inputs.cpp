/*
 * Fills in the two job inputs that depend on the host's media configuration: the source index,
 * read from the source name, and whether the media type is a standard roll of the model. The two
 * readers do not depend on each other, and both accept a null configuration.
 */
#include "jobticket/read_job_inputs.h"

#include <array>

#include "host/ht_string.h"
#include "number_set.h"

namespace jobticket {

namespace {

constexpr std::int32_t last_source_index = 21;

// The media type names that mark a standard roll, by model; every set holds "Roll_Standard1".
struct Standard_Roll_Names {
    Number_Set models;
    std::array<std::u16string_view, 3> names;  // unused places empty
};

// A model belongs in one row only, as the first row that holds it is used. A model in none of them
// has no standard rolls.
constexpr Standard_Roll_Names standard_roll_rows[] = {
    {{0, 5}, {u"Roll_Standard1"}},
    {{1, 6}, {u"Roll_Standard1", u"Roll_Standard3"}},
    {{2, 3, 10}, {u"Roll_Standard1", u"Roll_Standard3", u"Roll_Standard5"}},
    {{4, 7, 11, 12}, {u"Roll_Standard1", u"Roll_Standard5"}},
    {{8, 9, 13, 14}, {u"Roll_Standard1", u"Roll_Standard5", u"Roll_Standard7"}},
};

}  // namespace

// Formats each candidate and compares whole names instead of parsing digits. "P7" gives 7, while
// "P07", "P22" and "p7" give -1.
std::int32_t media_source_index(std::u16string_view source_name) {
    for (std::int32_t index = 0; index <= last_source_index; ++index) {
        char16_t name[8];
        // The longest candidate, "P21", takes three of the eight units.
        std::size_t length = HT_Format_Into(name, std::size(name), u"P%d", std::array{HT_Format_Arg(index)});
        if (source_name == std::u16string_view(name, length)) return index;
    }
    return -1;
}

// The views point at string literals, so they remain valid after the returned vector is gone.
std::vector<std::u16string_view> standard_roll_names(std::int32_t device_id) {
    std::vector<std::u16string_view> names;
    if (const Standard_Roll_Names* row = row_for_model(standard_roll_rows, device_id))
        for (std::u16string_view name : row->names)
            if (!name.empty()) names.push_back(name);
    return names;
}

bool is_standard_roll(std::int32_t device_id, std::u16string_view media_type_name) {
    for (std::u16string_view name : standard_roll_names(device_id))
        if (name == media_type_name) return true;
    return false;
}

void read_media_source_index(Job_Inputs& inputs, const HT_Media_Configuration* media) {
    // A missing configuration gives the same -1 as an unknown source name.
    inputs.source_index = media ? media_source_index(media->source_name) : -1;
}

void read_roll_media(Job_Inputs& inputs, const Custom_Settings& settings, const HT_Media_Configuration* media) {
    // The null test must come first, since the right-hand side reads the media type name through
    // the pointer.
    inputs.roll_media = media && is_standard_roll(settings.device_id, media->media_type_name);
}

}  // namespace jobticket
