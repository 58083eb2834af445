// The end-emulation table: lists E1 to E3 of the emulations a model can return to after a job.
#include <array>
#include <string_view>

#include "host/ht_string.h"
#include "jobticket/device_escape.h"
#include "option_lists.h"

namespace jobticket {

namespace {

enum Emulation_List { E1, E2, E3 };

// The lists share their entries; each entry names its index in each list.
struct Emulation_Entry {
    std::u16string_view payload;  // of the device escape; empty: nothing is sent
    std::u16string_view label;
    std::array<int, 3> index;  // in E1, E2, E3
};

constexpr int no = not_listed;

constexpr Emulation_Entry emulation_entries[] = {
    {u"!-1,1,2@GL2", u"なし", {0, 0, 0}},
    {u"", u"直前のｴﾐｭﾚｰｼｮﾝ", {1, 1, 1}},
    {u"!-1,1,2@QLL", u"QUILL", {2, 2, 2}},
    {u"!-1,1,2@TRC", u"TORC", {no, 3, 3}},
    {u"!-1,1,2@V00", u"VANE", {3, 4, no}},
    {u"!-1,1,2@KTF", u"KTIFF", {4, 5, 4}},
    {u"!-1,1,2@KPS", u"PS3", {no, 6, 5}},
};

// Program n, n = 1 to 16: payload "!0,1,2@P" n, label "ﾌﾟﾛｸﾞﾗﾑ" n, at index base + n.
constexpr int program_count = 16;
constexpr std::array<int, 3> program_base = {4, 6, 5};  // in E1, E2, E3

std::u16string entry_command(std::u16string_view payload) {
    return payload.empty() ? std::u16string() : device_escape(payload);
}

Option_List emulation_list(Emulation_List which) {
    Option_List list;
    for (const Emulation_Entry& entry : emulation_entries)
        if (int index = entry.index[which]; index != not_listed)
            place_entry(list, index, {entry_command(entry.payload), std::u16string(entry.label)});
    for (int n = 1; n <= program_count; ++n) {
        HT_String payload, label;
        payload.Format(u"!0,1,2@P%d", n);
        label.Format(u"ﾌﾟﾛｸﾞﾗﾑ%d", n);
        place_entry(list, program_base[which] + n, {device_escape(payload), label.text()});
    }
    return list;
}

struct End_Emulation_Table {
    Option_List e1 = emulation_list(E1), e2 = emulation_list(E2), e3 = emulation_list(E3);
    Row_Assignment rows[3] = {
        {{0, 1, 4, 5, 6}, &e1},
        {{2, 3, 7, 8, 9, 10, 11, 12}, &e2},
        {{13, 14}, &e3},
    };
};

const End_Emulation_Table& end_emulation_table() {
    static const End_Emulation_Table table;
    return table;
}

}  // namespace

Option_Row end_emulation_row(std::int32_t device_id) {
    return option_row_for(end_emulation_table().rows, device_id);
}

}  // namespace jobticket
