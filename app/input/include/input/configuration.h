#pragma once
// The plot configuration file: JSON that describes the plotter model and the settings of a plot,
// read into (and written from) the host's plotter definition. The vocabulary is documented in
// docs/configuration.md.

#include <string>
#include <string_view>

#include "host/definition.h"
#include "input/input_error.h"

namespace trv8::input {

// Builds a plotter definition from configuration text: every value the text leaves out comes
// from the built-in default configuration. `source_name` names the text in error messages.
// Throws Input_Error for anything it cannot use.
HT_Smart_Pointer<HT_Std_Plotter_Definition> load_configuration(std::string_view json_text,
                                                               const std::string& source_name);

// Applies configuration text over a definition whose parts are all present (a driver's
// definition filled from its model data, say): a field given replaces the definition's value, a
// field left out keeps it, "custom" changes the settings it names, and other lists and maps are
// replaced whole. A size, source, tray or end emulation the model lacks is refused, naming the
// model as `model_name` (its model data entry) and its Device_ID. Throws Input_Error.
void apply_configuration_text(std::string_view json_text, const std::string& source_name,
                              HT_Std_Plotter_Definition& definition, const std::string& model_name = {});

// The built-in default configuration (data/default_config.json) and the definition it gives.
std::string default_configuration_json();
HT_Smart_Pointer<HT_Std_Plotter_Definition> load_default_configuration();

// Configuration text that load_configuration reads back to an equal definition. Everything the
// vocabulary can express is written out in full, so the text does not depend on the defaults,
// and "model" names the model by its Device_ID, so the module loads the same model for it.
std::string save_configuration(const HT_Std_Plotter_Definition& definition);

}  // namespace trv8::input
