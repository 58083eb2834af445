/*
 * Reads and places option entries by index, coping with an index past the end of the list.
 */
#include "option_lists.h"

namespace jobticket {

const Option_Entry& Option_Row::entry(std::int32_t index) const {
    // Static, so that a reference to it stays valid after the call returns.
    static const Option_Entry end_entry;
    if (index < 0 || index >= size()) return end_entry;
    return m_entries[static_cast<std::size_t>(index)];
}

void place_entry(Option_List& list, int index, Option_Entry entry) {
    // Growing leaves default entries in any gap until they are placed.
    if (static_cast<std::size_t>(index) >= list.size()) list.resize(static_cast<std::size_t>(index) + 1);
    list[static_cast<std::size_t>(index)] = std::move(entry);
}

}  // namespace jobticket
