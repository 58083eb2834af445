#pragma once
// `trv8plot configure`: the configuration's model opens its custom-settings dialog; OK writes the
// custom settings back into the configuration file, Cancel leaves the file alone.

#include <filesystem>
#include <optional>
#include <ostream>

namespace afx {
class Window_System;
}

namespace trv8::app {

struct Configure_Options {
    std::filesystem::path config;
    // Set: the dialog is rendered to this PNG file as it opens, and nothing is written.
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> module;  // none: the module beside the program
    // The windows the dialog is shown in; none: real windows (Qt).
    afx::Window_System* windows = nullptr;
};

// Answers the exit status: 0 after OK (file written), Cancel (file unchanged) or a screenshot;
// 1 on failure, with the reason on `err`.
int run_configure(const Configure_Options& options, std::ostream& out, std::ostream& err);

}  // namespace trv8::app
