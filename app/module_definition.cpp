/*
 * Uses the driver module's class factory to make an empty definition and a loader, then fills the
 * definition with the chosen model and lays the configuration over it. `start_loading` does the
 * shared first part; the public functions go on to load a model, list the names or resolve one
 * name. The module must stay loaded for as long as a returned definition is in use, since the
 * definition's code lives there.
 */
#include "module_definition.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "host/class_factory.h"
#include "host/ht_string.h"
#include "host/pm_caps_loader.h"
#include "input/configuration.h"
#include "input/model_choice.h"
#include "plot_overrides.h"

namespace trv8::app {

namespace {

// The driver's class factory, which the module exports.
std::unique_ptr<HT_Std_Plotter_Class_Factory> class_factory(const Driver_Module& module) {
    auto get = reinterpret_cast<HT_Get_Plotter_Class_Factory_Fn>(
        GetProcAddress(module.handle(), "HT_Get_Plotter_Class_Factory"));
    if (!get) throw std::runtime_error("the driver module exports no class factory (HT_Get_Plotter_Class_Factory)");
    std::unique_ptr<HT_Std_Plotter_Class_Factory> factory(get());
    // The export exists but gave no object, which is treated as being out of memory.
    if (!factory) throw std::bad_alloc();
    return factory;
}

// The definition the class factory makes, and the loader that fills it with a model.
struct Model_Loading {
    std::unique_ptr<HT_Std_Plotter_Class_Factory> factory;  // first: it outlives what it made
    HT_Smart_Pointer<HT_Std_Plotter_Definition> definition;
    HT_Smart_Pointer<HT_Caps_Loader> loader;
    std::u16string model_data;
};

Model_Loading start_loading(const Driver_Module& module) {
    auto handler = HT_Make<HT_Error_Handler>();
    Model_Loading loading;
    loading.factory = class_factory(module);
    HT_Std_Plotter_Class_Factory* factory = loading.factory.get();
    // The cast gives null for a definition of another type, which the check below reports just
    // like a failed creation. The factory's own pointer lives to the end of this statement, so the
    // object is still held while the new pointer is made.
    loading.definition = HT_Smart_Pointer<HT_Std_Plotter_Definition>(
        dynamic_cast<HT_Std_Plotter_Definition*>(factory->HD_Create_Plotter_Definition(handler).get()));
    loading.loader = factory->HD_Create_Caps_Loader(handler);
    if (!loading.definition || !loading.loader) throw std::bad_alloc();
    // The path comes from the driver path recorded in the new definition, so this has to follow
    // the null check.
    loading.model_data = PM_Model_Data_Path(loading.definition->get_meta_capabilities()->driver_path);
    return loading;
}

// A later layer's choice replaces an earlier one, and a layer that names no model changes nothing:
// layers naming "A", nothing and "10" give "10". Empty when no layer names one.
std::optional<input::Model_Choice> model_choice_of(const std::vector<Configuration_Layer>& layers) {
    std::optional<input::Model_Choice> model;
    for (const Configuration_Layer& layer : layers)
        if (auto choice = input::configured_model(layer.text, layer.source_name)) model = choice;
    return model;
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::string& config_text,
                                                                   const std::string& source_name) {
    return load_module_definition(module, {{config_text, source_name}});
}

HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::vector<Configuration_Layer>& layers) {
    Model_Loading loading = start_loading(module);
    // All layers are searched for the model before any is applied, because the last one may decide
    // which model the earlier ones are laid over.
    const std::u16string entry = input::chosen_model_entry(*loading.loader, loading.model_data, model_choice_of(layers));
    // Has to come before the layers, which change the values the model brings.
    loading.loader->load_model(loading.model_data.c_str(), entry, *loading.definition);
    for (const Configuration_Layer& layer : layers)
        input::apply_configuration_text(layer.text, layer.source_name, *loading.definition, HT_Utf8(entry));
    return loading.definition;
}

std::vector<std::string> module_model_names(const Driver_Module& module) {
    // The definition is made here just to learn where the model data is; no model is loaded into
    // it.
    Model_Loading loading = start_loading(module);
    std::vector<std::string> names;
    for (const std::u16string& name : loading.loader->model_names(loading.model_data.c_str())) names.push_back(HT_Utf8(name));
    return names;
}

std::string model_entry_name(const Driver_Module& module, const std::string& name_or_id) {
    Plot_Options choice;
    choice.model = name_or_id;
    Model_Loading loading = start_loading(module);
    // Resolves through the same choice as `load_module_definition`, so both agree on the entry for
    // a given name or id, but stops before loading it.
    return HT_Utf8(input::chosen_model_entry(*loading.loader, loading.model_data,
                                             model_choice_of({{overrides_configuration(choice), overrides_source_name}})));
}

}  // namespace trv8::app
