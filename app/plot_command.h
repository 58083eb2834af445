#pragma once
// `trv8plot plot`: one picture from a configuration and a drawing, through the driver module.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/definition.h"

namespace trv8::app {

struct Plot_Options {
    std::optional<std::filesystem::path> config;   // none: the built-in default configuration
    std::optional<std::filesystem::path> drawing;  // none: the built-in sample drawing
    std::optional<std::string> destination;        // none: the configuration's, else plot.prn
    std::optional<std::filesystem::path> module;   // none: the module beside the program
    // Configuration text in place of the file `config`, which then only names it in messages.
    std::optional<std::string> config_text;
    // Has the last word on the definition, after the configuration and before the job (a
    // print system's job options); what it throws fails the job with its message.
    std::function<void(HT_Std_Plotter_Definition&)> adjust_definition;
    // A cancelled job still delivers what was written, ending with its trailer (a print
    // system's filter, whose output the printer has begun to take).
    bool deliver_cancelled_job = false;
};

// Runs the job; answers the exit status. The summary goes to `out`, failures to `err`.
int run_plot(const Plot_Options& options, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
