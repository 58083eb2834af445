/*
 * Answers the models command: a table or JSON array of all models, or the full description of one.
 * Both go through `describe`, which loads a model's definition from the driver module and turns it
 * into JSON, so the list is a summary of the same data the single view shows. The module is loaded
 * once per run and has to stay loaded while definitions and driver errors are in use.
 */
#include "models_command.h"

#include <nlohmann/json.hpp>

#include "driver_error_text.h"
#include "exit_codes.h"
#include "host/errors.h"
#include "model_description.h"
#include "module_definition.h"
#include "module_loader.h"
#include "plot_overrides.h"

namespace trv8::app {

namespace {

using Json = nlohmann::ordered_json;

Json describe(const Driver_Module& module, const std::string& name_or_id) {
    // The name or id is wrapped as a configuration layer, so it is resolved as a configured model
    // would be. The description then carries the model data's own name, even when a Device_ID such
    // as "10" was given.
    Plot_Options choice;
    choice.model = name_or_id;
    auto definition = load_module_definition(module, {{overrides_configuration(choice), overrides_source_name}});
    return model_description(model_entry_name(module, name_or_id), *definition);
}

void list_models(const Driver_Module& module, bool json, std::ostream& out) {
    Json models = Json::array();
    for (const std::string& name : module_model_names(module)) {
        Json d = describe(module, name);
        bool colour = false;
        // One colour entry is enough to make the model a colour device.
        for (const Json& e : d["res_color_mem"]) colour = colour || e["colour"].get<bool>();
        // Here "sizes" is a count, not the object of sizes the full description has.
        models.push_back({{"model", name},
                          {"device_id", d["device_id"]},
                          {"dialog", d["dialog"]},
                          {"colour", colour},
                          {"sizes", d["sizes"].size()}});
    }
    if (json) {
        out << models.dump(2) << "\n";
        return;
    }
    out << "Device_ID  Model        Dialog                Colour      Sizes\n";
    for (const Json& m : models) {
        std::string id = std::to_string(m["device_id"].get<long>()), name = m["model"], dialog = m["dialog"];
        std::string colour = m["colour"].get<bool>() ? "colour" : "monochrome";
        // Pads each column to a fixed width matching the heading: id "10" gets 9 spaces to fill
        // 11. The `min` keeps the unsigned subtraction from wrapping and leaves at least one space
        // after a long value.
        out << id << std::string(11 - std::min<std::size_t>(id.size(), 10), ' ') << name
            << std::string(13 - std::min<std::size_t>(name.size(), 12), ' ') << dialog
            << std::string(22 - std::min<std::size_t>(dialog.size(), 21), ' ') << colour
            << std::string(12 - std::min<std::size_t>(colour.size(), 11), ' ') << m["sizes"].get<std::size_t>() << "\n";
    }
    out << "trv8plot models MODEL shows what one offers; plot --model MODEL plots with it.\n";
}

}  // namespace

int run_models(const Models_Options& options, std::ostream& out, std::ostream& err) {
    try {
        Driver_Module module(options.module.value_or(default_module_path()));
        // Driver errors are caught inside the module's lifetime, because describing one needs the
        // module; by the time the outer handler runs, it has been unloaded.
        try {
            if (!options.model) {
                list_models(module, options.json, out);
                return exit_ok;
            }
            Json d = describe(module, *options.model);
            out << (options.json ? d.dump(2) + "\n" : model_description_text(d));
            return exit_ok;
        } catch (const HT_Error& error) {
            err << "trv8plot: " << describe_driver_error(error, module) << "\n";
            return exit_failure;
        }
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
    }
    return exit_failure;
}

}  // namespace trv8::app
