#pragma once
// The plotter definition of one job: the model from the model data through the driver module,
// with the job's media, raster entry and custom settings in its configuration.

#include <filesystem>

#include "host/definition.h"
#include "job_setup.h"
#include "module_loader.h"

namespace trv8::printer_app {

// `image_quality` is the quality of colour and bitonal images (0 to 6); `destination` where
// the job is written. Throws std::runtime_error (or input::Input_Error) naming what is wrong.
HT_Smart_Pointer<HT_Std_Plotter_Definition> job_definition(const app::Driver_Module& module, const Job_Setup& setup,
                                                           int image_quality, const std::filesystem::path& destination);

}  // namespace trv8::printer_app
