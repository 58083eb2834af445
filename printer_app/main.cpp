// trv8-printer-app: the plotters of the model data as IPP Everywhere printers, on PAPPL.
// Usage: trv8-printer-app [server|add|delete|submit|status|options|drivers|...] (papplMainloop).
#include <iostream>
#include <memory>

#include "app_context.h"
#include "module_loader.h"
#include "printer_system.h"

int main(int argc, char* argv[]) {
    using namespace trv8::printer_app;
    std::unique_ptr<App_Context> context;
    try {
        context = std::make_unique<App_Context>(trv8::app::default_module_path());
    } catch (const std::exception& error) {
        std::cerr << application_name << ": " << error.what() << "\n";
        return 1;
    }
    auto& drivers = context->drivers();
    // PAPPL's pages look the footer up as a text to translate, so there must be one.
    return papplMainloop(argc, argv, "1.17", "KESTRELGRAPHIX TRV8 printer application", static_cast<int>(drivers.size()), drivers.data(), nullptr,
                         fill_driver, nullptr, nullptr, create_system, nullptr, context.get());
}
