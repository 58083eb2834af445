/*
 * Empties a combo box and refills it from a model's labels, stopping at the first empty label or
 * after 100, then selects the stored index.
 */
#include "option_lists.h"

namespace ui {

namespace {
constexpr std::int32_t most_entries = 100;
}

void fill_option_list(CComboBox& list, const jobticket::Option_Row& row, std::int32_t selected) {
    list.ResetContent();
    for (std::int32_t i = 0; i < most_entries; ++i) {
        const std::u16string& label = row.label(i);
        if (label.empty()) break;
        list.InsertString(static_cast<int>(i), label.c_str());
    }
    list.SetCurSel(static_cast<int>(selected));
}

}  // namespace ui
