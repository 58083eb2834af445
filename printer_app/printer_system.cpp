/*
 * Builds the PAPPL system and supplies its callbacks. create_system works out the paths, creates
 * the system, applies the optional settings, then registers drivers, filters and web strings
 * before it loads the saved state. The App_Context passed as `data` goes to PAPPL with the driver
 * and filter callbacks, so it has to live as long as the system; fill_driver gets it back to find
 * the model whose data it fills in.
 */
#include "printer_system.h"

#include <cstdlib>
#include <deque>
#include <string>

#include "document_filter.h"
#include "driver_data.h"
#include "raster_job.h"
#include "state_paths.h"
#include "test_page.h"
#include "web_strings.h"

namespace trv8::printer_app {

namespace {

// Null when the option was not given; create_system relies on that to tell absent from set.
const char* option(int num_options, cups_option_t* options, const char* name) {
    return cupsGetOption(name, num_options, options);
}

// A missing or unknown level gives warn.
pappl_loglevel_t log_level(const char* value) {
    const std::string level = value ? value : "warn";
    if (level == "fatal") return PAPPL_LOGLEVEL_FATAL;
    if (level == "error") return PAPPL_LOGLEVEL_ERROR;
    if (level == "info") return PAPPL_LOGLEVEL_INFO;
    if (level == "debug") return PAPPL_LOGLEVEL_DEBUG;
    return PAPPL_LOGLEVEL_WARN;
}

// The state file's name lives as long as the system.
std::deque<std::string> g_state_files;

void set_drivers(pappl_system_t* system, App_Context& context) {
    auto& drivers = context.drivers();
    papplSystemSetPrinterDrivers(system, static_cast<int>(drivers.size()), drivers.data(), nullptr, nullptr, fill_driver,
                                 &context);
}

bool save_state(pappl_system_t* system, void* state_file) {
    return papplSystemSaveState(system, static_cast<const char*>(state_file));
}

void add_filters(pappl_system_t* system, App_Context& context) {
    for (const char* format : document_formats())
        papplSystemAddMIMEFilter(system, format, "image/pwg-raster", filter_document, &context);
}

}  // namespace

bool fill_driver(pappl_system_t* system, const char* driver_name, const char*, const char*,
                 pappl_pr_driver_data_t* driver_data, ipp_t** driver_attrs, void* data) {
    auto* context = static_cast<App_Context*>(data);
    // A null name is treated like an unknown one: it is logged and the callback answers false.
    const Printer_Model* printer_model = driver_name ? context->find(driver_name) : nullptr;
    if (!printer_model) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "No such driver '%s'.", driver_name ? driver_name : "");
        return false;
    }
    const Driver_Callbacks callbacks{raster_start_job, raster_start_page, raster_write_line,
                                     raster_end_page,  raster_end_job,    print_test_page};
    fill_driver_data(*printer_model, callbacks, context, *driver_data, driver_attrs);
    return true;
}

pappl_system_t* create_system(int num_options, cups_option_t* options, void* data) {
    auto& context = *static_cast<App_Context*>(data);
    const char* directory = option(num_options, options, "state-directory");
    const State_Paths paths = state_paths(directory, option(num_options, options, "state-file"),
                                          option(num_options, options, "spool-directory"));
    const char* port = option(num_options, options, "server-port");
    // Without server-port the port is 0, which leaves the choice to PAPPL; atoi also gives 0 for
    // text that does not start with a number.
    pappl_system_t* system = papplSystemCreate(
        static_cast<pappl_soptions_t>(PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE), application_name,
        port ? std::atoi(port) : 0, "_print,_universal", paths.spool_directory.c_str(),
        option(num_options, options, "log-file"), log_level(option(num_options, options, "log-level")),
        option(num_options, options, "auth-service"), false);
    if (!system) return nullptr;
    if (const char* group = option(num_options, options, "admin-group")) papplSystemSetAdminGroup(system, group);
    if (const char* host = option(num_options, options, "server-hostname")) papplSystemSetHostName(system, host);
    // Presence alone counts: private-server=false also leaves these listeners out.
    if (!option(num_options, options, "private-server"))
        papplSystemAddListeners(system, option(num_options, options, "listen-hostname"));

    set_drivers(system, context);
    add_filters(system, context);
    // Static, so the text outlives this call; it is built once, from the context of the first
    // call.
    static const std::string strings = settings_strings(context);
    papplSystemAddStringsData(system, "/trv8-en.strings", "en", strings.c_str());

    // The printers need their drivers before the state that names them is read.
    g_state_files.push_back(paths.state_file);
    // A deque does not move its elements when it grows at the end, so this pointer stays good for
    // the save callback.
    const char* state_file = g_state_files.back().c_str();
    papplSystemLoadState(system, state_file);
    // Set after loading, so this callback cannot write the state file before it has been read.
    papplSystemSetSaveCallback(system, save_state, const_cast<char*>(state_file));
    return system;
}

}  // namespace trv8::printer_app
