#pragma once
// Where the application keeps its state file and spool folder: the options' folders, else
// /var/lib for a server run as root, else $XDG_CONFIG_HOME or ~/.config.

#include <string>

namespace trv8::printer_app {

struct State_Paths {
    std::string state_file, spool_directory;
};

// `directory` holds both unless `state` or `spool` name their own; null: not given. The spool
// folder is created.
State_Paths state_paths(const char* directory, const char* state, const char* spool);

}  // namespace trv8::printer_app
