#pragma once
// The definition of the configured model, built through the driver module's own class factory
// from the model data beside the module, with the configuration's sections on top.

#include <string>
#include <vector>

#include "host/definition.h"
#include "module_loader.h"

namespace trv8::app {

// One configuration text and how messages name it.
struct Configuration_Layer {
    std::string text, source_name;
};

// The model is the one the last layer naming a model names (else the model data's first);
// the layers are applied over it in order. Throws std::runtime_error (or input::Input_Error)
// naming what is wrong.
HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::vector<Configuration_Layer>& layers);
HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::string& config_text,
                                                                   const std::string& source_name);

// The models of the module's model data, in file order.
std::vector<std::string> module_model_names(const Driver_Module& module);
// The model data's name of a model given by name or Device_ID ("10"); throws like
// load_module_definition for a model it does not have.
std::string model_entry_name(const Driver_Module& module, const std::string& name_or_id);

}  // namespace trv8::app
