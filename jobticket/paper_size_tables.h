#pragma once
// The model data of the paper-size commands: size codes of the roll and bypass size escapes,
// the paper types of CanDoOrb models, and the sets of cut-sheet and rotated-sheet sources.

#include <cstdint>
#include <string_view>

namespace jobticket {

// A size test "A1横" holds for a name that begins "A1横" or "A1_横".
bool size_test_holds(std::u16string_view test, std::u16string_view size_name);

// Size code of the first size test that holds for the name; empty when none holds.
std::u16string_view roll_size_code(std::int32_t device_id, std::u16string_view size_name);
std::u16string_view bypass_size_code(std::int32_t device_id, std::u16string_view size_name);
std::u16string_view orb_roll_size_code(std::u16string_view size_name);
std::u16string_view orb_bypass_size_code(std::u16string_view size_name);

// ".Plain", ".Tracing", ".Recycled" or ".Special" for a source's place 0 to 3 in its group
// (rolls 0 to 3, bypass 4 to 7); empty for any other place.
std::u16string_view orb_paper_type(std::int32_t place);

bool is_cut_sheet_source(bool orb, std::int32_t device_id, std::int32_t source_index);
bool is_rotated_sheet_source(std::int32_t device_id, std::int32_t source_index);

}  // namespace jobticket
