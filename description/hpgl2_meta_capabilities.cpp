// The definition's meta capabilities: driver version, path and maker text, the operating system
// and locale of the model, and the family and model names of the model data file.
#include <stdexcept>

#include "description/definition_error.h"
#include "description/hpgl2_class_factory.h"
#include "description/hpgl2_plotter_definition.h"
#include "description/model_data_names.h"
#include "description/module_information.h"
#include "host/pm_caps_loader.h"
#include "module/startup.h"

namespace {

constexpr const char16_t* driver_version = u"1.17";
constexpr const char16_t* maker = u"KESTRELGRAPHIX";
constexpr int maker_text_capacity = 256;

// " - by KESTRELGRAPHIX" from the resource module's pattern; empty when it has none.
std::u16string maker_text() {
    char16_t pattern[maker_text_capacity];
    if (LoadStringW(trv8_resource_handle(), IDS_MAKER_SUFFIX, pattern, maker_text_capacity) <= 0) return {};
    try {
        return HT_String().Format(pattern, maker).text();
    } catch (const std::invalid_argument&) {
        return {};  // a pattern that does not take one text is no maker text
    }
}

void describe_model(HT_Model& model, const std::u16string& driver_path) {
    model.numbers[0] = model.numbers[1] = 0;
    for (std::u16string& text : model.texts) text.clear();
    model.os_text = os_version_text();
    std::optional<std::u16string> locale = module_locale_text(driver_path.c_str());
    if (!locale) init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"driverlocale");
    model.locale_text = *locale;
    model.numbers[2] = 0;
    for (int value : {3, 4, 7, 8}) model.add_feature(5, value);
}

}  // namespace

void HT_HPGL2_Plotter_Definition::initMetaCaps() {
    const HT_HPGL2_Plotter_Class_Factory& cf = factory();
    auto meta = cf.HD_Create_Meta_Capabilities();
    auto model = cf.HD_Create_Model();
    auto family = cf.HD_Create_Family();
    if (!meta || !model || !family) init_meta_caps_site.raise(IDS_ERR_MEMORY_ALLOCATION, u"pmeta_pmodel_pfamily");

    meta->version = driver_version;
    meta->number = 0;
    meta->driver_path = module_file_path(definition_module());
    meta->description_suffix = maker_text();
    family->number = 0;
    describe_model(*model, meta->driver_path);

    Model_Data_Names names = read_model_data_names(PM_Model_Data_Path(meta->driver_path),
                                                   HT_Smart_Pointer<HT_Error_Handler>(get_error_handler()));
    family->name = names.family.text();
    model->name = names.model.text();
    family->information = names.family_information.text();
    model->information = names.model_information.text();
    meta->families.push_back(std::move(family));
    meta->models.push_back(std::move(model));
    set_meta_capabilities(std::move(meta));
}
