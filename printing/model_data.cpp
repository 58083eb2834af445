/*
 * Loads models from a model data file into descriptions that hold a plotter definition, the family
 * and model names and an information text. An empty definition is assembled first, then the caps
 * loader fills it by path, while the descriptive strings come from a PM_Object opened on the same
 * file. One entry or all of them can be loaded; both ways go through describe, and loading all
 * opens that PM_Object just once.
 */
#include "printing/model_data.h"

#include "host/class_factory.h"
#include "host/errors.h"
#include "host/ht_string.h"
#include "host/pm_caps_loader.h"
#include "host/pm_object.h"

namespace trv8::printing {

namespace {

// A definition with the parts the caps loader fills.
HT_Smart_Pointer<HT_Std_Plotter_Definition> empty_definition() {
    // Capabilities say what the model offers and the configuration what is set; each gets its own
    // parts before both are attached to the definition. The option builders dereference the media
    // and custom parts without a null check, so these must be present even for a model that stores
    // little.
    HT_Std_Plotter_Class_Factory factory;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> definition(new HT_Std_Plotter_Definition(nullptr));
    auto caps = factory.HD_Create_Plotter_Capabilities(u"", u"", u"");
    caps->set_media_capabilities(factory.HD_Create_Media_Capabilities());
    caps->set_phys_pen_capabilities(factory.HD_Create_Pen_Capabilities());
    caps->set_res_color_mem_capabilities(factory.HD_Create_ResColorMem_Capabilities());
    caps->set_custom_capabilities(factory.HD_Create_Custom_Capabilities());
    auto config = factory.HD_Create_Plotter_Configuration(u"", u"", u"");
    config->set_media_configuration(factory.HD_Create_Media_Configuration());
    config->set_io_configuration(factory.HD_Create_Plotter_IO_Configuration());
    config->set_res_color_mem_configuration(factory.HD_Create_ResColorMem_Configuration());
    config->set_phys_pen_configuration(factory.HD_Create_Pen_Configuration());
    config->set_init_term_configuration(factory.HD_Create_InitTerm_Configuration());
    config->set_custom_configuration(factory.HD_Create_Custom_Configurations());
    definition->set_plotter_capabilities(caps);
    definition->set_plotter_configuration(config);
    return definition;
}

// The two parts of a compound property; empty parts when it is missing or not compound.
std::pair<std::string, std::string> compound(const PM_Object& file, const std::u16string& path) {
    // The size is in bytes and a negative one means there is no value.
    long bytes = file.getPropertySize(path.c_str(), PM_Object::whole_value);
    if (bytes < 0) return {};
    // Bytes become UTF-16 units, plus one for a terminator: 10 bytes give a buffer of 6 units, and
    // GetProperty is told 12 bytes. The zero fill keeps the text terminated when it is read as a C
    // string below.
    std::u16string text(static_cast<std::size_t>(bytes) / 2 + 1, u'\0');
    if (!file.GetProperty(path.c_str(), text.data(), static_cast<long>(text.size() * 2), PM_Object::whole_value))
        return {};
    HT_String first, second;
    if (!extract_compound_str_ex(text.c_str(), first, second)) return {};
    return {HT_Utf8(first.c_str()), HT_Utf8(second.c_str())};
}

// The loader is given the path, while file must already be loaded from that same path, since the
// two compound strings are read from it.
Model_Description describe(const PM_Object& file, const std::u16string& path, const std::u16string& entry) {
    PM_DRC_Caps_Loader loader(nullptr);
    Model_Description description;
    description.entry = HT_Utf8(entry);
    description.definition = empty_definition();
    loader.load_model(path.c_str(), entry, *description.definition);
    // Property paths are built with the backslash that both callers pass to PM_Object::load as the
    // separator; the two must stay the same.
    std::u16string node = std::u16string(PM_Model_Directory) + u"\\" + entry + u"\\";
    // A missing or malformed descriptor leaves family and model empty instead of failing the load.
    std::tie(description.family, description.model) = compound(file, node + u"descriptor");
    // Just the second part of the compound is kept; the first is dropped.
    description.information = compound(file, node + u"info").second;
    return description;
}

}  // namespace

Model_Description load_model_description(const std::filesystem::path& model_data, const std::string& entry) {
    std::u16string path = HT_Utf16(model_data.string());
    PM_Object file(nullptr);
    file.load(path.c_str(), PM_Object::file_type_model_data, u"\\");
    return describe(file, path, HT_Utf16(entry));
}

std::vector<Model_Description> load_model_descriptions(const std::filesystem::path& model_data) {
    std::u16string path = HT_Utf16(model_data.string());
    PM_Object file(nullptr);
    file.load(path.c_str(), PM_Object::file_type_model_data, u"\\");
    std::vector<Model_Description> models;
    // The descriptions come out in the order in which the loader lists the entry names.
    for (const std::u16string& entry : PM_DRC_Caps_Loader(nullptr).model_names(path.c_str()))
        models.push_back(describe(file, path, entry));
    return models;
}

}  // namespace trv8::printing
