#include "job_definition.h"

#include <nlohmann/json.hpp>

#include "host/ht_string.h"
#include "module_definition.h"
#include "printing/print_options.h"

namespace trv8::printer_app {

namespace {

// The job's raster section of a plot configuration (docs/configuration.md); the media and the
// settings are set by the model's print options, and what the job leaves out stays as the model
// data has it.
std::string configuration_text(const Job_Setup& setup, int image_quality) {
    nlohmann::json config = {
        {"model", HT_Utf8(setup.printer_model->model->entry)},
        {"res_color_mem",
         {{"name", HT_Utf8(setup.raster->name)},
          {"color_code", setup.raster->colour ? 4 : 0},
          {"resolution", {setup.dpi, setup.dpi}},
          {"quality_color", image_quality},
          {"quality_bitonal", image_quality}}},
    };
    return config.dump();
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> job_definition(const app::Driver_Module& module, const Job_Setup& setup,
                                                           int image_quality, const std::filesystem::path& destination) {
    auto definition = app::load_module_definition(module, configuration_text(setup, image_quality), "job settings");
    printing::apply_print_options(*definition, setup.choices);
    printing::apply_copies(*definition, setup.copies);
    definition->get_plotter_configuration()->get_io_configuration()->destination = HT_Utf16(destination.string());
    return definition;
}

}  // namespace trv8::printer_app
