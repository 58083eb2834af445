/*
 * Answers from constant tables which size code, paper type and source group apply to a model. A
 * size lookup first turns the device id into a family column, then takes the first row whose size
 * test holds for the name. Orb models have tables of their own that ignore the device id. The
 * source sets are found by model, with a last row that takes every other model.
 */
#include "paper_size_tables.h"

#include <array>
#include <string>

#include "number_set.h"

namespace jobticket {

namespace {

// Stands both for a size without a code in some family and for a name that no test matches, so
// callers cannot tell the two apart.
constexpr std::u16string_view none = u"";

// Size codes by model family: the first family holding the model gives the column.
template <std::size_t N>
struct Size_Codes {
    // The size test, in the form without an underscore; size_test_holds also tries the form with
    // one.
    std::u16string_view test;
    std::array<std::u16string_view, N> codes;
};

// The position of a set here is the column in roll_size_codes, so the two must be reordered
// together. Models 0 to 3, 5, 6 and 10 fall to the last column.
constexpr Number_Set roll_families[] = {{4, 8, 9, 13, 14}, {7, 11, 12}, other_models};

// Device 7 is in column 1, so "A4横" gives "A4"; device 4 is in column 0 and gets no code for the
// same name. The last column has no B sizes at all.
constexpr Size_Codes<3> roll_size_codes[] = {
    {u"A0縦", {u"A0", u"A0", u"A0"}},
    {u"A1横", {u"A1", u"A1", u"A1"}},
    {u"A1縦", {u"A1", u"A1", u"A1"}},
    {u"A2横", {u"A2", u"A2", u"A2"}},
    {u"A2縦", {u"A2", u"A2", u"A2"}},
    {u"A3横", {u"A3", u"A3", u"A3"}},
    {u"A3縦", {u"A3", u"A3", u"A3"}},
    {u"A4横", {none, u"A4", u"A4"}},
    {u"A4縦", {u"A4", u"A4", u"A4"}},
    {u"B1縦", {u"B1", u"B1", none}},
    {u"B2横", {u"B2", u"B2", none}},
    {u"B2縦", {u"B2", u"B2", none}},
    {u"B3横", {u"B3", u"B3", none}},
    {u"B3縦", {u"B3", u"B3", none}},
    {u"B4横", {none, u"B4", none}},
    {u"B4縦", {u"B4", u"B4", none}},
};

// Model 4 has a column apart from 8, 9, 13 and 14 only because of "B4横", for which it has no code.
constexpr Number_Set bypass_families[] = {{4}, {8, 9, 13, 14}, {7, 11, 12}, other_models};

// Here the 縦 sizes carry the R and the 横 sizes do not. The roll codes make no such distinction.
constexpr Size_Codes<4> bypass_size_codes[] = {
    {u"A0縦", {u"A0R", u"A0R", u"A0R", u"A0R"}},
    {u"A1横", {u"A1", u"A1", u"A1", u"A1"}},
    {u"A1縦", {u"A1R", u"A1R", u"A1R", u"A1R"}},
    {u"A2横", {u"A2", u"A2", u"A2", u"A2"}},
    {u"A2縦", {u"A2R", u"A2R", u"A2R", u"A2R"}},
    {u"A3横", {u"A3", u"A3", u"A3", u"A3"}},
    {u"A3縦", {u"A3R", u"A3R", u"A3R", u"A3R"}},
    {u"A4横", {none, none, u"A4", u"A4"}},
    {u"A4縦", {u"A4R", u"A4R", u"A4R", none}},
    {u"B1縦", {u"B1R", u"B1R", u"B1R", none}},
    {u"B2横", {u"B2", u"B2", u"B2", none}},
    {u"B2縦", {u"B2R", u"B2R", u"B2R", none}},
    {u"B3横", {u"B3", u"B3", u"B3", none}},
    {u"B3縦", {u"B3R", u"B3R", u"B3R", none}},
    {u"B4横", {none, u"B4", u"B4", none}},
    {u"B4縦", {u"B4R", u"B4R", u"B4R", none}},
};

struct Orb_Size_Codes {
    std::u16string_view test, roll, bypass;
};

// The bypass R is on the 横 sizes, the reverse of bypass_size_codes, so codes cannot be carried
// over from one table to the other.
constexpr Orb_Size_Codes orb_size_codes[] = {
    {u"A2横", u"A2", u"A2R"}, {u"A3横", u"A3", u"A3R"}, {u"A3縦", u"A3", u"A3"}, {u"A4横", u"A4", u"A4R"},
    {u"A4縦", u"A4", u"A4"},  {u"B3横", u"B3", u"B3R"}, {u"B4横", u"B4", u"B4R"}, {u"B4縦", u"B4", u"B4"},
};

constexpr std::u16string_view orb_paper_types[] = {u".Plain", u".Tracing", u".Recycled", u".Special"};

struct Source_Set {
    Number_Set models;
    Number_Set sources;
};

// Applies to orb models whatever their device id.
constexpr Number_Set orb_cut_sheet_sources = {8, 9, 10, 11, 12};

// For a given model these sources and its rotated_sheet_sources do not overlap. Device 6, for
// example, has 7 and 8 here and 9 there.
constexpr Source_Set cut_sheet_sources[] = {
    {{4, 8, 9, 13, 14}, {8, 9, 11, 12, 14}},
    {{6}, {7, 8, 10, 11, 13, 14}},
    {{7, 11, 12}, {8, 9, 11, 12, 14, 15, 17, 18, 20, 21}},
    {other_models, {6, 7, 9, 10, 12, 13, 15, 16}},
};

constexpr Source_Set rotated_sheet_sources[] = {
    {{4, 8, 9, 13, 14}, {10, 13}},
    {{6}, {9, 12, 15}},
    {{7, 11, 12}, {10, 13, 16, 19}},
    {other_models, {8, 11, 14, 17}},
};

// model_row falls back on the last row when nothing matches, which is only right if that row is
// the one for every other model.
static_assert(ends_with_other_models(cut_sheet_sources) && ends_with_other_models(rotated_sheet_sources));
// Fixing the size as well makes index 2 provably the last family, the one family_column falls back
// on. A family added to the list needs this line changed and a column added to each row.
static_assert(std::size(roll_families) == 3 && roll_families[2].is_every());
static_assert(std::size(bypass_families) == 4 && bypass_families[3].is_every());

template <std::size_t N>
std::size_t family_column(const Number_Set (&families)[N], std::int32_t device_id) {
    // The first match wins, so the set of every number has to stay last or it would hide the
    // families after it.
    for (std::size_t column = 0; column < N; ++column)
        if (families[column].contains(device_id)) return column;
    return N - 1;
}

// F ties the number of families to the number of codes in a row, so a mismatch does not compile.
// The search stops at the first test that holds, even if that row has no code for the family.
template <std::size_t F, std::size_t N>
std::u16string_view size_code(const Number_Set (&families)[F], const Size_Codes<F> (&rows)[N],
                              std::int32_t device_id, std::u16string_view size_name) {
    std::size_t column = family_column(families, device_id);
    for (const Size_Codes<F>& row : rows)
        if (size_test_holds(row.test, size_name)) return row.codes[column];
    return none;
}

// The member pointer picks the roll or the bypass column, so both lookups share one table and one
// search.
template <std::size_t N>
std::u16string_view orb_size_code(const Orb_Size_Codes (&rows)[N], std::u16string_view Orb_Size_Codes::*code,
                                  std::u16string_view size_name) {
    for (const Orb_Size_Codes& row : rows)
        if (size_test_holds(row.test, size_name)) return row.*code;
    return none;
}

}  // namespace

// Only the beginning of the name has to match, so anything may follow the orientation word.
bool size_test_holds(std::u16string_view test, std::u16string_view size_name) {
    if (size_name.starts_with(test)) return true;
    if (test.empty()) return false;
    // The orientation word is the test's last character; the underscore form puts "_" before it.
    std::u16string underscore_form(test.substr(0, test.size() - 1));
    // For the test "A1横" this joins "A1", "_" and "横". It relies on the orientation word being a
    // single UTF-16 unit.
    underscore_form.append(u"_").append(test.substr(test.size() - 1));
    return size_name.starts_with(underscore_form);
}

std::u16string_view roll_size_code(std::int32_t device_id, std::u16string_view size_name) {
    return size_code(roll_families, roll_size_codes, device_id, size_name);
}

std::u16string_view bypass_size_code(std::int32_t device_id, std::u16string_view size_name) {
    return size_code(bypass_families, bypass_size_codes, device_id, size_name);
}

std::u16string_view orb_roll_size_code(std::u16string_view size_name) {
    return orb_size_code(orb_size_codes, &Orb_Size_Codes::roll, size_name);
}

std::u16string_view orb_bypass_size_code(std::u16string_view size_name) {
    return orb_size_code(orb_size_codes, &Orb_Size_Codes::bypass, size_name);
}

// Callers may pass a place computed from a source index, which can be negative: bypass source 3
// would give -1 and so an empty type.
std::u16string_view orb_paper_type(std::int32_t place) {
    if (place < 0 || place >= static_cast<std::int32_t>(std::size(orb_paper_types))) return none;
    return orb_paper_types[place];
}

bool is_cut_sheet_source(bool orb, std::int32_t device_id, std::int32_t source_index) {
    if (orb) return orb_cut_sheet_sources.contains(source_index);
    return model_row(cut_sheet_sources, device_id).sources.contains(source_index);
}

bool is_rotated_sheet_source(std::int32_t device_id, std::int32_t source_index) {
    return model_row(rotated_sheet_sources, device_id).sources.contains(source_index);
}

}  // namespace jobticket
