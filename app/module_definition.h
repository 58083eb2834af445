#pragma once
// The definition of the configured model, built through the driver module's own class factory
// from the model data beside the module, with the configuration's sections on top.

#include <string>

#include "host/definition.h"
#include "module_loader.h"

namespace trv8::app {

// Throws std::runtime_error (or input::Input_Error) naming what is wrong.
HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::string& config_text,
                                                                   const std::string& source_name);

}  // namespace trv8::app
