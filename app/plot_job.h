#pragma once
// What every plot job of trv8plot shares, a JSON drawing's and each document page's: the
// configuration, the definition the job runs on, the device held for it, and the report of
// its outcome.

#include <ostream>
#include <string>
#include <vector>

#include "host/definition.h"
#include "host/renderer.h"
#include "job_status.h"
#include "module_definition.h"
#include "module_loader.h"
#include "plot_command.h"

namespace trv8::app {

// The configuration texts, in the order they apply: the file's (or, without one, the built-in
// default, which is model 0's; a model chosen on the command line starts from its own settings
// instead), then the command line's changes (plot_overrides.h).
struct Configuration_Text {
    std::vector<Configuration_Layer> layers;
};
Configuration_Text configuration_text(const Plot_Options& options);

// The configured model's definition with the options' destination, for one job.
HT_Smart_Pointer<HT_Std_Plotter_Definition> plot_definition(const Driver_Module& module, const Plot_Options& options,
                                                            const Configuration_Text& configuration);

// Where the job goes once the options have had their say.
std::string job_destination(HT_Std_Plotter_Definition& definition);

// Holds the device for one job and releases it before the module goes away.
struct Device_Hold {
    HT_Plotter_Device_Data* device;
    ~Device_Hold() {
        if (device) device->release();
    }
};

// The job's outcome as trv8plot reports it; answers the exit status. `what` says what was
// plotted ("12 primitives").
int report_outcome(const Job_Status& status, const std::string& what, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
