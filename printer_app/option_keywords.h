#pragma once
// IPP keywords for the entries of a model's output-tray and end-emulation rows, whose labels
// are the dialogs' Japanese texts: the keyword names the entry in English ("前排紙ﾄﾚｲ" is
// "front", "長尺折り 140mm" "zigzag-fold-140mm"), and the index of an entry in the list is the
// OutTrayMode or EndEmuMode value it stands for.

#include <cstdint>
#include <string>
#include <vector>

namespace trv8::printer_app {

struct Option_Choice {
    std::string keyword;
    std::string label;  // the dialogs' text, UTF-8
};

std::vector<Option_Choice> output_tray_choices(std::int32_t device_id);
std::vector<Option_Choice> end_emulation_choices(std::int32_t device_id);

// The index of `keyword` in `choices`, or -1.
int choice_index(const std::vector<Option_Choice>& choices, std::string_view keyword);

}  // namespace trv8::printer_app
