/*
 * Works out one base folder from the caller's option, the user and the environment, and derives
 * from it whichever of the two paths the caller did not give.
 */
#include "state_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <pappl/pappl.h>

#include "printer_system.h"

namespace trv8::printer_app {

namespace fs = std::filesystem;

namespace {

// The folder of the state file and the spool folder when no option names them.
fs::path default_state_directory() {
    if (::getuid() == 0) return "/var/lib";
    // A variable that is set but empty counts as unset, so the paths never start from an empty
    // folder name.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config";
    return papplGetTempDir();
}

}  // namespace

State_Paths state_paths(const char* directory, const char* state, const char* spool) {
    const fs::path base = directory ? fs::path(directory) : default_state_directory();
    State_Paths paths;
    paths.state_file = state ? state : (base / (std::string(application_name) + ".state")).string();
    paths.spool_directory = spool ? spool : (base / (std::string(application_name) + ".d")).string();
    // Creating the spool folder also creates the base folder when the spool lies in it. A failure
    // is not reported here; the paths are returned all the same.
    std::error_code ignored;
    fs::create_directories(paths.spool_directory, ignored);
    return paths;
}

}  // namespace trv8::printer_app
