#pragma once
// The print options that set one custom setting each: the custom settings a user changes in
// the settings dialogs, with the choices of their values.

#include <vector>

#include "printing/print_options.h"

namespace trv8::printing {

// The options of the settings the model offers (its custom capabilities), each defaulting to
// the model's stored value.
std::vector<Print_Option> setting_options(const HT_Std_Plotter_Definition& model);
// The output tray and the end emulation, chosen from the model's rows of the option tables.
std::vector<Print_Option> table_options(const HT_Std_Plotter_Definition& model);

}  // namespace trv8::printing
