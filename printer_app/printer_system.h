#pragma once
// The PAPPL system of the printer application: one driver per model of the model data, the
// listeners, the spool folder, the log, and the state file the printers and their settings
// are kept in across restarts.
//
// Options (papplMainloop's -o name=value): state-directory (holds the state file and the spool
// folder), state-file, spool-directory, log-file, log-level, server-port, server-hostname,
// listen-hostname, admin-group, auth-service. Without a state folder the state lives in
// /var/lib (run as root) or in $XDG_CONFIG_HOME, else ~/.config.

#include <pappl/pappl.h>

#include <string>

#include "app_context.h"

namespace trv8::printer_app {

inline constexpr const char* application_name = "trv8-printer-app";

// papplMainloop's system callback; `data` is the App_Context.
pappl_system_t* create_system(int num_options, cups_option_t* options, void* data);

// papplMainloop's driver callback; `data` is the App_Context.
bool fill_driver(pappl_system_t* system, const char* driver_name, const char* device_uri, const char* device_id,
                 pappl_pr_driver_data_t* driver_data, ipp_t** driver_attrs, void* data);

}  // namespace trv8::printer_app
