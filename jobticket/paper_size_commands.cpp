/*
 * Writes the commands that tell the printer the sheet size, then switches it to HP-GL/2.
 * write_paper_size_commands runs the steps in a fixed order: size code, cut payload, extent in
 * millimetres, a late cut payload for one case, and the switch. The helpers decide whether a step
 * applies, with codes and source sets taken from the paper-size tables. Models with can_do_orb set
 * follow their own branch in nearly every step.
 */
#include "jobticket/paper_size_commands.h"

#include <cmath>
#include <optional>

#include "jobticket/device_escape.h"
#include "paper_size_tables.h"

namespace jobticket {

namespace {

constexpr std::u16string_view cut_payload = u"5@CT";
// Turns a bypass source index into a place among the paper types: source 4 becomes place 0 and
// source 7 place 3.
constexpr std::int32_t orb_first_bypass_source = 4;

struct Size_Extent {
    long x, y;  // millimetres, truncated towards zero
};

bool is_a1x2_or_user_defined(const Job_Conditions& conditions) {
    return begins_with_any(conditions.size_name, {u"A1x2", u"A1_x_2", u"UserDefined"});
}

void write_size_escape(Command_Sink& sink, std::u16string_view head, std::u16string_view code,
                       std::u16string_view paper_type) {
    if (!code.empty()) write_device_escape_format(sink, u"%s%s%s", head, code, paper_type);
}

void write_roll_size(Command_Sink& sink, bool orb, std::int32_t device_id, std::int32_t source_index,
                     const Job_Conditions& conditions) {
    if (orb)
        write_size_escape(sink, u"51@", orb_roll_size_code(conditions.size_name), orb_paper_type(source_index));
    else
        write_size_escape(sink, u"51@", roll_size_code(device_id, conditions.size_name), u"");
}

void write_bypass_size(Command_Sink& sink, bool orb, std::int32_t device_id, std::int32_t source_index,
                       const Job_Conditions& conditions) {
    if (orb)
        write_size_escape(sink, u"52@", orb_bypass_size_code(conditions.size_name),
                          orb_paper_type(source_index - orb_first_bypass_source));
    else
        write_size_escape(sink, u"52@", bypass_size_code(device_id, conditions.size_name), u"");
}

// A user-defined size suppresses this cut except on orb models.
bool cuts_sheet(bool orb, std::int32_t device_id, std::int32_t source_index, const Job_Conditions& conditions) {
    return is_cut_sheet_source(orb, device_id, source_index) && (orb || !conditions.user_defined);
}

// An orb model with a user-defined size is refused here because write_paper_size_commands sends
// its cut after the extent. Other models get no cut for the A1x2 and user-defined names, which are
// described by an extent instead.
bool cuts_bypass(bool orb, const Job_Conditions& conditions) {
    if (!conditions.bypass_source) return false;
    return orb ? !conditions.user_defined : !is_a1x2_or_user_defined(conditions);
}

std::optional<Size_Extent> size_extent(const HT_Media_Capabilities* media, std::u16string_view size_name) {
    const HT_Media_Size* size = media ? media->find_size(size_name) : nullptr;
    // A dimension no integer can hold counts as no record rather than an undefined conversion.
    constexpr float limit = 1e9f;
    // Written as negated comparisons so that NaN is rejected too: each comparison with NaN is
    // false, and the negation turns that into no extent.
    if (!size || !(std::fabs(size->x) < limit) || !(std::fabs(size->y) < limit)) return std::nullopt;
    // The casts drop the fraction, so 296.9 becomes 296.
    return Size_Extent{static_cast<long>(size->x), static_cast<long>(size->y)};
}

}  // namespace

void write_paper_size_commands(Command_Sink& sink, const Custom_Settings& settings, const Job_Inputs& inputs,
                               const Job_Conditions& conditions, const HT_Media_Capabilities* media) {
    const bool orb = settings.can_do_orb != 0;
    const std::int32_t device_id = settings.device_id;
    const std::int32_t source = inputs.source_index;

    if (conditions.roll_source) write_roll_size(sink, orb, device_id, source, conditions);
    if (conditions.bypass_source) write_bypass_size(sink, orb, device_id, source, conditions);
    if (cuts_sheet(orb, device_id, source, conditions)) write_device_escape(sink, cut_payload);
    if (cuts_bypass(orb, conditions)) write_device_escape(sink, cut_payload);

    // The extent is looked up by the size name as the host gives it, not the normalised one.
    if (std::optional<Size_Extent> extent = size_extent(media, inputs.size_name)) {
        // Independent of the bypass test below; each one writes its own extent.
        if (!orb && is_rotated_sheet_source(device_id, source))
            write_device_escape_format(sink, u"?5%ld,%ld,R", extent->x, extent->y);
        if (conditions.bypass_source && is_a1x2_or_user_defined(conditions)) {
            // Orb models take the two dimensions in the opposite order. For x 594 and y 1682 they
            // get "?51682,594,T" and the others "?5594,1682,T".
            if (orb)
                write_device_escape_format(sink, u"?5%ld,%ld,T", extent->y, extent->x);
            else
                write_device_escape_format(sink, u"?5%ld,%ld,T", extent->x, extent->y);
        }
    }

    // The cut that cuts_bypass held back, so that it follows the extent. It is outside the extent
    // block and goes out even when the host has no record of the size.
    if (orb && conditions.bypass_source && conditions.user_defined) write_device_escape(sink, cut_payload);
    // Written whatever the source and size: the escape enters HP-GL/2 mode, BP begins the plot and
    // IN initialises it, so the size commands must come before it.
    sink.write_command(u"\x1b%0B;BP;IN;");
}

}  // namespace jobticket
