#pragma once
// One model of a model data file turned into host objects: its capabilities and its stored
// configuration (the node layout is documented in docs/model-data.md).

#include "host/plotter_caps.h"
#include "host/plotter_config.h"
#include "pm_fields.h"

// `root` is the file's root node, where shared media and resolution/colour/memory sets live.
void PM_Fill_Capabilities(const PM_Fields& fields, const PM_Node& root, const PM_Entry& capabilities,
                          HT_Std_Plotter_Capabilities& caps);
void PM_Fill_Configuration(const PM_Fields& fields, const PM_Entry& configuration,
                           HT_Std_Plotter_Configuration& config);
