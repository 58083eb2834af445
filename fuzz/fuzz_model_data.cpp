// Fuzz target: the model data file beside the driver module, read as the program reads it:
// the plotter definition takes the family and model names from it, then the caps loader lists
// its models, finds one by Device_ID and fills a definition with each of the first few.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "description/custom_settings_schema.h"
#include "description/hpgl2_class_factory.h"
#include "description/model_data_names.h"
#include "host/errors.h"
#include "host/ht_string.h"
#include "input_file.h"

namespace {

constexpr std::size_t models_loaded = 3;  // enough to reach every part of the filling

void load_models(const std::u16string& path) {
    const HT_HPGL2_Plotter_Class_Factory factory;
    HT_Smart_Pointer<HT_Caps_Loader> loader = factory.HD_Create_Caps_Loader(nullptr);
    std::vector<std::u16string> names = loader->model_names(path.c_str());
    (void)loader->find_model(path.c_str(), setting_key::Device_ID, 1);
    for (std::size_t i = 0; i < names.size() && i < models_loaded; ++i) {
        HT_Smart_Pointer<HT_Plotter_Definition> definition = factory.HD_Create_Plotter_Definition(nullptr);
        loader->load_model(path.c_str(), names[i], *definition);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::fuzz::Input_File file("fuzz.DRC");
    static const std::u16string path = HT_Utf16(file.path().string());
    file.write(data, size);
    // Both readers refuse what they cannot use with a host exception (a driver error is one).
    try {
        (void)read_model_data_names(path, nullptr);
    } catch (const HT_Exception&) {
    }
    try {
        load_models(path);
    } catch (const HT_Exception&) {
    }
    return 0;
}
