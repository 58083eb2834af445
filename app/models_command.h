#pragma once
// `trv8plot models [MODEL]`: the models of the driver's model data, or what one of them offers.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace trv8::app {

struct Models_Options {
    std::optional<std::string> model;             // a model name or Device_ID; none: list them all
    bool json = false;                            // the same as JSON
    std::optional<std::filesystem::path> module;  // none: the module beside the program
};

// Answers the exit status; an unknown model is refused with the valid names.
int run_models(const Models_Options& options, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
