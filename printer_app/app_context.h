#pragma once
// What the whole printer application shares: the driver module, loaded once, the models of its
// model data and their IPP vocabulary, and the lock that runs one picture at a time (the
// driver keeps its raster buffers for all pictures, so two printers may not plot at once).

#include <pappl/pappl.h>

#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model_catalogue.h"
#include "module_loader.h"
#include "printer_model.h"

namespace trv8::printer_app {

class App_Context {
public:
    // Loads the module and reads its model data; throws std::runtime_error naming what failed.
    explicit App_Context(const std::filesystem::path& module_path);

    const app::Driver_Module& module() const { return m_module; }
    const Model_Catalogue& catalogue() const { return m_catalogue; }
    const std::deque<Printer_Model>& printer_models() const { return m_printer_models; }
    const Printer_Model* find(std::string_view driver_name) const;
    std::mutex& driver_lock() { return m_driver_lock; }
    // The drivers PAPPL lists, one a model, named like it ("trv8_3500c").
    std::vector<pappl_pr_driver_t>& drivers() { return m_drivers; }

private:
    app::Driver_Module m_module;
    Model_Catalogue m_catalogue;
    std::deque<Printer_Model> m_printer_models;
    std::mutex m_driver_lock;
    std::deque<std::string> m_driver_texts;
    std::vector<pappl_pr_driver_t> m_drivers;
};

}  // namespace trv8::printer_app
