#include "driver_error_text.h"

#include <string_view>

#include "host/ht_string.h"
#include "host/pm_caps_loader.h"

namespace trv8::app {

namespace {

// What each of the definition's model data failures means for the file.
std::string_view model_data_failure(std::u16string_view expression) {
    if (expression == u"DRC File") return "the model data file cannot be read";
    if (expression == u"node_name") return "\\DPIA_directory lists no model";
    if (expression == u"descriptor") return "the first model's descriptor or info is missing or not two texts";
    return {};
}

// The module's model data file as the definition names it: beside the module's full path.
std::string model_data_path(const Driver_Module& module) {
    char16_t path[4096];
    DWORD n = GetModuleFileNameW(module.handle(), path, 4096);
    return HT_Utf8(PM_Model_Data_Path(std::u16string_view(path, n)));
}

bool from_model_data(const HT_Error& error) {
    return error.location() == std::u16string_view(u"HT_HPGL2_Plotter_Definition::initMetaCaps") &&
           !model_data_failure(error.expression()).empty();
}

}  // namespace

std::string describe_driver_error(const HT_Error& error, const Driver_Module& module) {
    std::string text = HT_Utf8(error.message_text());
    if (text.empty()) text = "driver error " + std::to_string(error.message_id());
    text += " (" + HT_Utf8(error.location()) + ": " + HT_Utf8(error.expression()) + ")";
    if (from_model_data(error))
        text += ": " + model_data_path(module) + ": " + std::string(model_data_failure(error.expression()));
    return text;
}

}  // namespace trv8::app
