/*
 * Derives the facts about size, paper source and model that later header steps branch on. The size
 * name is normalised first because both size flags are read from it, while the source flags
 * compare the source index with ranges chosen by model and can_do_orb. Nothing is written to a
 * sink here.
 */
#include "jobticket/job_conditions.h"

#include "number_set.h"

namespace jobticket {

namespace {

constexpr std::u16string_view user_prefix = u"User-";
constexpr std::u16string_view user_defined_name = u"UserDefined";

// These are the same models as in the first two rows of bypass_ranges. Keeping them in step keeps
// roll and bypass sources apart: source 3 is a roll on model 4 but a bypass on model 5.
constexpr Number_Set four_roll_models = {4, 6, 7, 8, 9, 11, 12, 13, 14};
constexpr Number_Set printer_stamp_models = {7, 8, 9, 11, 12, 13, 14};

// Both ends are included. The ranges used here start at 0 or above, so index -1 (no source) lies
// in none.
struct Source_Range {
    std::int32_t first, last;
    constexpr bool contains(std::int32_t index) const { return index >= first && index <= last; }
};

// Bypass sources by model; a CanDoOrb model takes sources 4 to 7 whatever its number.
struct Bypass_Range {
    Number_Set models;
    Source_Range sources;
};

constexpr Source_Range orb_bypass_sources = {4, 7};

constexpr Bypass_Range bypass_ranges[] = {
    {{4, 7, 8, 9, 11, 12, 13, 14}, {4, 7}},
    {{6}, {4, 6}},
    {other_models, {3, 5}},
};

// The build stops unless the last row is the one for other_models.
static_assert(ends_with_other_models(bypass_ranges));

Source_Range roll_sources(bool four_roll) { return four_roll ? Source_Range{0, 3} : Source_Range{0, 2}; }

Source_Range bypass_sources(const Custom_Settings& settings) {
    if (settings.can_do_orb != 0) return orb_bypass_sources;
    return model_row(bypass_ranges, settings.device_id).sources;
}

}  // namespace

bool begins_with_any(std::u16string_view name, std::initializer_list<std::u16string_view> prefixes) {
    for (std::u16string_view prefix : prefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

// Whatever follows "User-" is dropped: "User-A1" becomes "UserDefined". Other names pass
// unchanged, including an empty one.
std::u16string normalised_size_name(std::u16string_view size_name) {
    return std::u16string(size_name.starts_with(user_prefix) ? user_defined_name : size_name);
}

Job_Conditions job_conditions(const Custom_Settings& settings, const Job_Inputs& inputs) {
    Job_Conditions conditions;
    conditions.size_name = normalised_size_name(inputs.size_name);
    conditions.non_standard_size =
        begins_with_any(conditions.size_name, {user_defined_name, u"A1_x_2", u"A0_x_2", u"A1x2", u"A0x2"});
    // Implies non_standard_size, whose prefix list holds the same name.
    conditions.user_defined = conditions.size_name.starts_with(user_defined_name);
    conditions.four_roll = settings.can_do_orb != 0 || four_roll_models.contains(settings.device_id);
    conditions.roll_source = roll_sources(conditions.four_roll).contains(inputs.source_index);
    conditions.bypass_source = bypass_sources(settings).contains(inputs.source_index);
    // Here can_do_orb counts only when it is 1, while four_roll accepts any non-zero value.
    conditions.printer_stamp = settings.can_do_orb == 1 || printer_stamp_models.contains(settings.device_id);
    return conditions;
}

}  // namespace jobticket
