/*
 * Builds, once for each model in the catalogue, its printer model and the driver entry PAPPL
 * lists, and looks printer models up by driver name.
 */
#include "app_context.h"

namespace trv8::printer_app {

App_Context::App_Context(const std::filesystem::path& module_path)
    : m_module(module_path), m_catalogue(m_module, module_path) {
    for (const Model& model : m_catalogue.models()) {
        m_printer_models.emplace_back(model);
        // The driver entries hold bare pointers into these strings. A deque leaves its elements in
        // place when it grows at the end; a vector would move them and leave earlier entries
        // dangling.
        const char* name = m_driver_texts.emplace_back(model.driver_name).c_str();
        const char* description = m_driver_texts.emplace_back(model.display_name).c_str();
        const char* device_id =
            m_driver_texts.emplace_back("MFG:KESTRELGRAPHIX;MDL:" + model.display_name + ";CMD:PJL,HPGL2;").c_str();
        m_drivers.push_back({name, description, device_id, nullptr});
    }
}

const Printer_Model* App_Context::find(std::string_view driver_name) const {
    for (const Printer_Model& printer_model : m_printer_models)
        if (printer_model.model->driver_name == driver_name) return &printer_model;
    return nullptr;
}

}  // namespace trv8::printer_app
