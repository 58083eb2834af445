/*
 * Answers questions about the plotter models in a model data file and copies one model into a
 * plotter definition. Each call builds its own Model_Data, which parses the file afresh, so
 * nothing is cached between calls. Listing and searching walk the entries of the model directory
 * in file order; loading looks a model up by name, checks its layout and hands its nodes to the
 * fill functions. The last function derives the data file's path from a module's path.
 */
#include "host/pm_caps_loader.h"

#include "host/errors.h"
#include "host/pm_object.h"
#include "pm_fields.h"
#include "pm_model_fill.h"

namespace {

// A model data file loaded, with its model directory. Throws HT_Exception.
class Model_Data {
public:
    Model_Data(const char16_t* path, HT_Smart_Pointer<HT_Error_Handler> handler)
        : object(std::move(handler)), fields(HT_Utf8(path ? path : u"")) {
        object.load(path, PM_Object::file_type_model_data, u"\\");
        const PM_Entry* entry = object.find(PM_Model_Directory);
        if (!entry || !entry->is_node()) throw HT_Exception(HT_Utf16(fields.source() + ": no node \\DPIA_directory"));
        directory = entry->node.get();
    }

    PM_Object object;
    PM_Fields fields;
    // Points into the tree owned by object, so it is valid only while object lives and is not
    // loaded again.
    const PM_Node* directory = nullptr;
};

}  // namespace

std::vector<std::u16string> PM_DRC_Caps_Loader::model_names(const char16_t* path) const {
    Model_Data data(path, m_error_handler);
    std::vector<std::u16string> names;
    for (const PM_Entry& entry : data.directory->entries)
        if (entry.is_node()) names.push_back(entry.name);
    return names;
}

std::u16string PM_DRC_Caps_Loader::find_model(const char16_t* path, std::u16string_view key, long value) const {
    Model_Data data(path, m_error_handler);
    for (const PM_Entry& model : data.directory->entries) {
        if (!model.is_node()) continue;
        const PM_Entry* caps = model.node->find(u"capabilities");
        const PM_Entry* custom = caps && caps->is_node() ? caps->node->find(u"custom") : nullptr;
        const PM_Entry* entry = custom && custom->is_node() ? custom->node->find(key) : nullptr;
        // Only a single integer can match: a real, a text or a list under the same key is passed
        // over, not reported. The first match in file order wins.
        if (entry && entry->values.size() == 1 && entry->values.front().kind == PM_Value::Kind::integer &&
            entry->values.front().integer == value)
            return model.name;
    }
    return {};
}

void PM_DRC_Caps_Loader::load_model(const char16_t* path, std::u16string_view model,
                                    HT_Plotter_Definition& definition) const {
    Model_Data data(path, m_error_handler);
    const PM_Fields& fields = data.fields;
    const PM_Entry* entry = data.directory->find(model);
    if (!entry || !entry->is_node())
        throw HT_Exception(HT_Utf16(fields.source() + ": no model \"") + std::u16string(model) +
                           u"\" in \\DPIA_directory");
    const PM_Node& node = *entry->node;
    // Checked before anything is filled, so a misspelt name cannot leave the definition half
    // changed. The names descriptor and info are accepted but not read here.
    fields.only(node, {u"descriptor", u"info", u"capabilities", u"configuration"});
    HT_Std_Plotter_Capabilities* caps = definition.get_plotter_capabilities();
    HT_Std_Plotter_Configuration* config = definition.get_plotter_configuration();
    if (!caps || !config)
        throw HT_Exception(HT_Utf16(fields.source() + ": the definition has no capabilities or configuration to fill"));
    if (auto v = node.find(u"capabilities")) PM_Fill_Capabilities(fields, data.object.root(), *v, *caps);
    if (auto v = node.find(u"configuration")) PM_Fill_Configuration(fields, *v, *config);
}

std::u16string PM_Model_Data_Path(std::u16string_view module_path) {
    std::size_t name_start = module_path.find_last_of(u"/\\");
    name_start = name_start == std::u16string_view::npos ? 0 : name_start + 1;
    std::size_t dot = module_path.rfind(u'.');
    // A dot before the last separator belongs to a directory: "a.b/drv" becomes "a.b/drv.DRC", and
    // "a.b/drv.dll" becomes the same.
    std::u16string_view stem =
        dot == std::u16string_view::npos || dot < name_start ? module_path : module_path.substr(0, dot);
    return std::u16string(stem) + u".DRC";
}
