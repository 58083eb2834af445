// Fuzz target: the model data file beside the driver module, read as the program reads it:
// the plotter definition takes the family and model names from it, then the caps loader lists
// its models, finds one by Device_ID and fills a definition with each of the first few. The
// driver then writes an empty job with the first model's settings, and the job's PJL must be
// only what the driver asks for: a value from the file (a user code) must not add lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "description/custom_settings_schema.h"
#include "description/hpgl2_class_factory.h"
#include "description/model_data_names.h"
#include "driver/hpgl2_driver.h"
#include "host/errors.h"
#include "host/ht_string.h"
#include "input_file.h"
#include "job_pjl_check.h"

namespace {

constexpr std::size_t models_loaded = 3;  // enough to reach every part of the filling

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes an empty picture with the model's settings to `job` and checks its PJL.
void write_job(HT_Plotter_Definition& loaded, const std::filesystem::path& job) {
    auto* definition = dynamic_cast<HT_Std_Plotter_Definition*>(&loaded);
    HT_Std_Plotter_Configuration* config = definition ? definition->get_plotter_configuration() : nullptr;
    HT_Plotter_IO_Configuration* io = config ? config->get_io_configuration() : nullptr;
    if (!io) return;
    io->destination = HT_Utf16(job.string());
    std::filesystem::remove(job);

    struct Device_Hold {
        HT_Plotter_Device_Data* device = HD_Create_Plotter_Device();
        ~Device_Hold() {
            if (device) device->release();
        }
    } hold;
    if (!hold.device) return;
    hold.device->reference();
    hold.device->set_error_handler(HT_Make<HT_Error_Handler>());
    hold.device->set_plotter_definition(HT_Smart_Pointer<HT_Plotter_Definition>(definition));
    hold.device->establish_all();
    hold.device->begin_picture_all(HT_Document_Info{u"fuzz"});
    hold.device->end_picture_all();

    const std::string text = file_text(job);
    if (const std::string_view wrong = trv8::fuzz::unexpected_pjl(text); !text.empty() && !wrong.empty()) {
        std::fprintf(stderr, "the job holds PJL the configuration did not ask for: \"%.*s\"\n",
                     static_cast<int>(wrong.size()), wrong.data());
        std::abort();
    }
}

void load_models(const std::u16string& path, const std::filesystem::path& job) {
    const HT_HPGL2_Plotter_Class_Factory factory;
    HT_Smart_Pointer<HT_Caps_Loader> loader = factory.HD_Create_Caps_Loader(nullptr);
    std::vector<std::u16string> names = loader->model_names(path.c_str());
    (void)loader->find_model(path.c_str(), setting_key::Device_ID, 1);
    for (std::size_t i = 0; i < names.size() && i < models_loaded; ++i) {
        HT_Smart_Pointer<HT_Plotter_Definition> definition = factory.HD_Create_Plotter_Definition(nullptr);
        loader->load_model(path.c_str(), names[i], *definition);
        if (i == 0) write_job(*definition, job);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::fuzz::Input_File file("fuzz.DRC");
    static const std::u16string path = HT_Utf16(file.path().string());
    static const std::filesystem::path job = file.path().parent_path() / "job.prn";
    file.write(data, size);
    // Both readers refuse what they cannot use with a host exception (a driver error is one).
    try {
        (void)read_model_data_names(path, nullptr);
    } catch (const HT_Exception&) {
    }
    try {
        load_models(path, job);
    } catch (const HT_Exception&) {
    }
    return 0;
}
