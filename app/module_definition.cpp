#include "module_definition.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "host/class_factory.h"
#include "host/pm_caps_loader.h"
#include "input/configuration.h"
#include "input/model_choice.h"

namespace trv8::app {

namespace {

// The driver's class factory, which the module exports.
std::unique_ptr<HT_Std_Plotter_Class_Factory> class_factory(const Driver_Module& module) {
    auto get = reinterpret_cast<HT_Get_Plotter_Class_Factory_Fn>(
        GetProcAddress(module.handle(), "HT_Get_Plotter_Class_Factory"));
    if (!get) throw std::runtime_error("the driver module exports no class factory (HT_Get_Plotter_Class_Factory)");
    std::unique_ptr<HT_Std_Plotter_Class_Factory> factory(get());
    if (!factory) throw std::bad_alloc();
    return factory;
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> load_module_definition(const Driver_Module& module,
                                                                   const std::string& config_text,
                                                                   const std::string& source_name) {
    std::optional<input::Model_Choice> model = input::configured_model(config_text, source_name);
    auto factory = class_factory(module);
    auto handler = HT_Make<HT_Error_Handler>();
    HT_Smart_Pointer<HT_Std_Plotter_Definition> definition(
        dynamic_cast<HT_Std_Plotter_Definition*>(factory->HD_Create_Plotter_Definition(handler).get()));
    HT_Smart_Pointer<HT_Caps_Loader> loader = factory->HD_Create_Caps_Loader(handler);
    if (!definition || !loader) throw std::bad_alloc();
    std::u16string model_data = PM_Model_Data_Path(definition->get_meta_capabilities()->driver_path);
    const std::u16string entry = input::chosen_model_entry(*loader, model_data, model);
    loader->load_model(model_data.c_str(), entry, *definition);
    input::apply_configuration_text(config_text, source_name, *definition, HT_Utf8(entry));
    return definition;
}

}  // namespace trv8::app
