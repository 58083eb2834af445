// A printer's new defaults checked against its model when they are saved, from its Printing
// Defaults page or by Set-Printer-Attributes.
//
// PAPPL 1.3.1 saves vendor defaults through papplPrinterSetDriverDefaults, which has no driver
// hook: it takes any text, and a number it cannot read drops the old value without a word. This
// program's papplPrinterSetDriverDefaults comes first in the symbol lookup, so PAPPL's own page
// and IPP operation reach it; a value the model does not take refuses the whole change and the
// old values stay. PAPPL's page then shows "Bad printer defaults."; the same thread asks
// papplClientGetLocString for that text right after, and gets what was wrong in its place.
#include <dlfcn.h>
#include <pappl/pappl.h>

#include <cstring>
#include <string>

#include "app_context.h"
#include "vendor_settings.h"

namespace {

using namespace trv8::printer_app;

using Set_Defaults = bool (*)(pappl_printer_t*, pappl_pr_driver_data_t*, int, cups_option_t*);
using Loc_String = const char* (*)(pappl_client_t*, const char*);

template <typename Function>
Function pappl_function(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

constexpr const char* pappl_refusal = "Bad printer defaults.";

// Why this thread's last change of defaults was refused; empty when it was not. PAPPL's page
// escapes the text it shows.
thread_local std::string t_refusal;

// The model of the printer's driver; null for a driver that is not one of this program's.
const Model* printer_model(pappl_printer_t* printer, const pappl_pr_driver_data_t* data) {
    const auto* context = static_cast<const App_Context*>(data->extension);
    const char* driver = papplPrinterGetDriverName(printer);
    const Printer_Model* found = context && driver ? context->find(driver) : nullptr;
    return found ? found->model : nullptr;
}

}  // namespace

extern "C" bool papplPrinterSetDriverDefaults(pappl_printer_t* printer, pappl_pr_driver_data_t* data, int num_vendor,
                                              cups_option_t* vendor) {
    static const auto set_defaults = pappl_function<Set_Defaults>("papplPrinterSetDriverDefaults");
    t_refusal.clear();
    if (!set_defaults) return false;
    if (printer && data) {
        if (const Model* model = printer_model(printer, data)) {
            if (std::optional<std::string> refused = refused_default(*model, num_vendor, vendor)) {
                papplLogPrinter(printer, PAPPL_LOGLEVEL_ERROR, "Defaults not saved: %s", refused->c_str());
                t_refusal = "Not saved: " + *refused + ". The earlier settings are kept.";
                return false;
            }
        }
    }
    return set_defaults(printer, data, num_vendor, vendor);
}

extern "C" const char* papplClientGetLocString(pappl_client_t* client, const char* s) {
    static const auto loc_string = pappl_function<Loc_String>("papplClientGetLocString");
    if (s && !t_refusal.empty() && std::strcmp(s, pappl_refusal) == 0) return t_refusal.c_str();
    return loc_string ? loc_string(client, s) : s;
}
