#pragma once
// The output-tray and emulation lists: a model's row of the option table, labels from index 0
// to the row's end, with the stored index selected (an index beyond the list selects nothing).

#include <cstdint>

#include "afx/controls.h"
#include "jobticket/model_option_tables.h"

namespace ui {

void fill_option_list(CComboBox& list, const jobticket::Option_Row& row, std::int32_t selected);

}  // namespace ui
