#include "job_definition.h"

#include <nlohmann/json.hpp>

#include "host/custom.h"
#include "host/ht_string.h"
#include "module_definition.h"

namespace trv8::printer_app {

namespace {

// The job's sections of a plot configuration (docs/configuration.md); what it leaves out stays
// as the model data has it. The printable area is the size less the model's unprintable border.
std::string configuration_text(const Job_Setup& setup, int image_quality) {
    const Model& model = *setup.printer_model->model;
    const double width = setup.size->width_mm - 2 * model.side_margin_mm;
    const double length = setup.size->length_mm - 2 * model.end_margin_mm;
    nlohmann::json config = {
        {"model", HT_Utf8(model.entry)},
        {"media",
         {{"size", HT_Utf8(setup.size->name)},
          {"source", "P" + std::to_string(setup.source_index)},
          {"type", HT_Utf8(setup.media_type)},
          {"copies", setup.copies},
          {"printable_area", {0, width, 0, length}}}},
        {"res_color_mem",
         {{"name", HT_Utf8(setup.raster->name)},
          {"color_code", setup.raster->color ? 4 : 0},
          {"resolution", {setup.dpi, setup.dpi}},
          {"quality_color", image_quality},
          {"quality_bitonal", image_quality}}},
    };
    return config.dump();
}

void set_custom(HT_Std_Custom_Configurations& items, const Custom_Values& values) {
    for (const auto& [key, value] : values) {
        HT_Smart_Pointer<HT_Custom_Data> data;
        if (value.is_text) data = HT_Make<HT_Std_String_Custom_Data>(value.text);
        else data = HT_Make<HT_Std_Long_Custom_Data>(value.number);
        if (!data || !items.set(key, data)) throw std::bad_alloc();
    }
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> job_definition(const app::Driver_Module& module, const Job_Setup& setup,
                                                           int image_quality, const std::filesystem::path& destination) {
    auto definition = app::load_module_definition(module, configuration_text(setup, image_quality), "job settings");
    HT_Std_Plotter_Configuration& configuration = *definition->get_plotter_configuration();
    set_custom(*configuration.get_custom_configuration(), setup.custom);
    configuration.get_io_configuration()->destination = HT_Utf16(destination.string());
    return definition;
}

}  // namespace trv8::printer_app
