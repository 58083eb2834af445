#pragma once
// Building blocks of the output-tray and end-emulation tables: shared lists of entries, and
// rows that refer to a list by the models that use it.

#include <cstdint>
#include <vector>

#include "jobticket/model_option_tables.h"
#include "number_set.h"

namespace jobticket {

using Option_List = std::vector<Option_Entry>;

// Marks a list a shared entry is not part of, in the tables' index columns.
inline constexpr int not_listed = -1;

// Puts `entry` at position `index` of `list`, growing it as needed.
void place_entry(Option_List& list, int index, Option_Entry entry);

struct Row_Assignment {
    Number_Set models;
    const Option_List* list;
};

// The row of `device_id`: the list its assignment names, or an empty row.
template <std::size_t N>
Option_Row option_row_for(const Row_Assignment (&rows)[N], std::int32_t device_id) {
    if (device_id < 0 || device_id >= model_count) return Option_Row();
    const Row_Assignment* row = row_for_model(rows, device_id);
    return row ? Option_Row(*row->list) : Option_Row();
}

}  // namespace jobticket
