#pragma once
// IPP keywords for the choices of a model's print option. The output-tray and end-emulation
// choices are the entries of the model's rows, whose labels are the dialogs' Japanese texts:
// the keyword names the entry in English ("前排紙ﾄﾚｲ" is "front", "長尺折り 140mm"
// "zigzag-fold-140mm"). The other choices have fixed keywords ("center", "portrait-first").

#include <string>
#include <string_view>
#include <vector>

#include "printing/print_options.h"

namespace trv8::printer_app {

struct Option_Choice {
    std::string keyword;  // the IPP keyword
    std::string label;    // the dialogs' text, UTF-8
    std::string choice;   // the print option's choice it stands for
};

// The choices of `option` in its order, each with a keyword unique within the option.
std::vector<Option_Choice> ipp_choices(const printing::Print_Option& option);

// The index of `keyword` in `choices`, or -1.
int choice_index(const std::vector<Option_Choice>& choices, std::string_view keyword);

}  // namespace trv8::printer_app
