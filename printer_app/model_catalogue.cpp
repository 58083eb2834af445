/*
 * Turns the driver's model data into the list of models that the rest of the program looks up by
 * driver name. The constructor loads the data to learn the entry names, then has the driver module
 * build a definition for each one and copies out its options, sizes, raster entries and paper
 * sources. An exception on the way leaves the constructor, so one unreadable model means no
 * catalogue at all. Lookups afterwards are linear scans that return pointers into the stored
 * vectors, null when nothing matches.
 */
#include "model_catalogue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "host/pm_caps_loader.h"
#include "host/pm_object.h"
#include "module_definition.h"
#include "printing/colour_entries.h"
#include "printing/model_settings.h"

namespace trv8::printer_app {

namespace {

std::string lower_ascii(std::string text) {
    // tolower is undefined for negative arguments other than EOF, and a UTF-8 byte above 127 is
    // negative where char is signed, hence the inner cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The model part of the entry's descriptor ("family|model"); the entry name when it has none.
std::string display_name(const PM_Object& data, const std::u16string& entry) {
    std::u16string path = std::u16string(PM_Model_Directory) + u"\\" + entry + u"\\descriptor";
    const PM_Entry* descriptor = data.find(path);
    HT_String family, model;
    if (descriptor && !descriptor->values.empty() &&
        extract_compound_str_ex(descriptor->values.front().text.c_str(), family, model) && !model.empty())
        return HT_Utf8(model.text());
    return HT_Utf8(entry);
}

// The sizes are the PageSize choices; the border is what the printable area of the stored
// size leaves of it, split evenly between the two sides.
void read_media(Model& model) {
    const printing::Print_Option* page_size = model.option("PageSize");
    // Leaves the sizes empty, which read_model turns into an error.
    if (!page_size) return;
    for (const printing::Print_Choice& choice : page_size->choices)
        model.sizes.push_back({HT_Utf16(choice.value), choice.width, choice.length, choice.keyword});
    if (const printing::Print_Choice* stored = page_size->find(page_size->default_choice)) {
        model.default_size = HT_Utf16(stored->value);
        // A stored width of 594 with a printable area from 5 to 589 leaves 594 - 584 = 10, so 5 mm
        // a side. An off-centre area gives the average of its two borders, and one wider than the
        // size gives 0.
        model.side_margin_mm = std::max(0.0, (stored->width - (stored->right - stored->left)) / 2.0);
        model.end_margin_mm = std::max(0.0, (stored->length - (stored->top - stored->bottom)) / 2.0);
    }
}

void read_raster(const HT_Std_Plotter_Definition& definition, Model& model) {
    model.raster_entries = printing::colour_entries(definition);
    model.default_raster_entry = definition.get_plotter_configuration()->get_res_color_mem_configuration()->name;
}

Model read_model(const app::Driver_Module& module, const PM_Object& data, const std::u16string& entry) {
    const std::string name = HT_Utf8(entry);
    auto definition = app::load_module_definition(module, "{\"model\": \"" + name + "\"}", name);
    Model model;
    model.entry = entry;
    model.driver_name = lower_ascii(name);
    model.display_name = display_name(data, entry);
    model.options = printing::model_print_options(*definition);
    // Needs model.options filled first, because the sizes are read from the PageSize option found
    // there.
    read_media(model);
    read_raster(*definition, model);
    model.paper_sources = printing::model_paper_sources(*definition);
    model.device_id = static_cast<std::int32_t>(printing::stored_long(*definition, setting_key::Device_ID));
    if (model.sizes.empty() || model.raster_entries.empty())
        throw std::runtime_error(name + ": the model data gives it no media sizes or no resolutions");
    return model;
}

}  // namespace

// The pointer leads into this model's own vector, so it lives no longer than the model does.
const Media_Size* Model::find_size(std::u16string_view name) const {
    for (const Media_Size& size : sizes)
        if (size.name == name) return &size;
    return nullptr;
}

bool Model::is_color() const {
    for (const Raster_Entry& entry : raster_entries)
        if (entry.colour) return true;
    return false;
}

const printing::Print_Option* Model::option(std::string_view keyword) const {
    for (const printing::Print_Option& option : options)
        if (option.keyword == keyword) return &option;
    return nullptr;
}

Model_Catalogue::Model_Catalogue(const app::Driver_Module& module, const std::filesystem::path& module_path) {
    const std::u16string model_data = PM_Model_Data_Path(HT_Utf16(module_path.string()));
    auto handler = HT_Make<HT_Error_Handler>();
    PM_Object data(handler);
    data.load(model_data.c_str(), PM_Object::file_type_model_data, u"\\");
    PM_DRC_Caps_Loader loader(handler);
    // The vector grows only here, before a caller can reach find(), so the pointers find() hands
    // out are not upset by a later reallocation.
    for (const std::u16string& entry : loader.model_names(model_data.c_str()))
        m_models.push_back(read_model(module, data, entry));
    if (m_models.empty()) throw std::runtime_error(HT_Utf8(model_data) + ": the model data lists no models");
}

// The comparison is exact and the stored names are lower case: "trv8_3500c" matches, "TRV8_3500C"
// does not.
const Model* Model_Catalogue::find(std::string_view driver_name) const {
    for (const Model& model : m_models)
        if (model.driver_name == driver_name) return &model;
    return nullptr;
}

}  // namespace trv8::printer_app
