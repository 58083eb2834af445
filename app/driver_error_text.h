#pragma once
// How trv8plot reports an error the driver raised: its message, where and what it was, and for
// a failure to read the model data, which file and what is wrong with it.

#include <string>

#include "host/errors.h"
#include "module_loader.h"

namespace trv8::app {

// "INTERNAL ERROR - Driver initialization failure (HT_HPGL2_Plotter_Definition::initMetaCaps:
// node_name): /opt/trv8/TRV8_x64_10.DRC: \DPIA_directory lists no model". Call it while the
// module that raised the error is still loaded: the error's texts may be the module's.
std::string describe_driver_error(const HT_Error& error, const Driver_Module& module);

}  // namespace trv8::app
