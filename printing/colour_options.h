#pragma once
// Resolution and colour: the model's resolution/colour/memory entries, named "<colour>_<dpi>"
// ("Monochrome_600"), offered as the two options Resolution and ColorModel.

#include <optional>
#include <string>
#include <vector>

#include "printing/print_options.h"

namespace trv8::printing {

std::vector<Print_Option> colour_options(const HT_Std_Plotter_Definition& model);

// Selects the entry of the two choices in the configuration; none leaves that part as stored.
// Throws Print_Option_Error when the model has no such entry.
void select_colour_entry(HT_Std_Plotter_Definition& model, const std::optional<std::string>& colour_value,
                         const std::optional<std::string>& resolution_value);

}  // namespace trv8::printing
