#pragma once
// `trv8plot plot`: one picture from a configuration and a drawing, through the driver module.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace trv8::app {

struct Plot_Options {
    // none: the built-in default configuration, or with `model` the model's own settings; "-":
    // standard input
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> drawing;  // none: the built-in sample drawing; "-": standard input
    std::optional<std::string> destination;        // none: the configuration's, else plot.prn
    std::optional<std::filesystem::path> module;   // none: the module beside the program

    // Over the configuration (plot_overrides.h).
    std::optional<std::string> model;   // a model name of the model data, or a Device_ID
    std::optional<std::string> size;    // a paper size of the model; "auto": the document's
    std::optional<std::string> source;  // "P0" to "P21"
    std::optional<int> copies;
    std::optional<double> resolution;                            // dots per inch, across and along
    std::vector<std::pair<std::string, std::string>> settings;  // custom settings: KEY, VALUE as typed

    // Set: the job just written is also previewed into this PNG file.
    std::optional<std::filesystem::path> preview;
    int preview_dpi = 50;
};

// Runs the job (and its preview); answers the exit status (exit_codes.h). The summary goes to
// `out`, failures to `err`.
int run_plot(const Plot_Options& options, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
