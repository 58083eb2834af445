/*
 * Reads which model a configuration asks for and resolves that choice to an entry of the model
 * data. A choice is a name or a Device_ID; configured_model gets it from JSON text, and
 * chosen_model_entry looks it up through the loader. When a given choice matches nothing, the
 * error lists the models there are.
 */
#include "model_choice_reader.h"

#include <nlohmann/json.hpp>

#include "description/custom_settings_schema.h"
#include "host/ht_string.h"
#include "json_document.h"

namespace trv8::input {

Model_Choice read_model_choice(const Json_Node& node) {
    // Any integer takes this branch, so one beyond 32 bits gets the range message of int32 and not
    // the one below.
    if (node.value().is_number_integer()) return static_cast<long>(node.int32());
    // The kind is tested before text() is called, since text() would fail with its own, less
    // helpful message.
    if (!node.value().is_string() || node.text().empty())
        node.fail_expected("a model name of the model data or a Device_ID");
    return HT_Utf16(node.text());
}

std::optional<Model_Choice> configured_model(std::string_view json_text, const std::string& source_name) {
    Json json = parse_json(json_text, source_name);
    // The nodes point into json and source_name; the result is built before json goes out of
    // scope.
    Json_Node root = Json_Node::root(json, source_name);
    root.expect_object();
    std::optional<Json_Node> model = root.find("model");
    // An absent key is no error, whereas a null value is refused by read_model_choice.
    if (!model) return std::nullopt;
    return read_model_choice(*model);
}

namespace {

std::string model_list(const HT_Caps_Loader& loader, const std::u16string& model_data_path) {
    std::string list;
    for (const std::u16string& model : loader.model_names(model_data_path.c_str()))
        list += (list.empty() ? "" : ", ") + HT_Utf8(model);
    return list;
}

}  // namespace

std::u16string chosen_model_entry(const HT_Caps_Loader& loader, const std::u16string& model_data_path,
                                  const std::optional<Model_Choice>& choice) {
    const std::string file = HT_Utf8(model_data_path);
    // Without a choice the first model listed is taken.
    if (!choice) {
        std::vector<std::u16string> models = loader.model_names(model_data_path.c_str());
        if (models.empty()) throw Input_Error(file + ": the model data lists no models");
        return models.front();
    }
    if (const auto* name = std::get_if<std::u16string>(&*choice)) {
        for (const std::u16string& model : loader.model_names(model_data_path.c_str()))
            if (model == *name) return model;
        // Quoted as values are in other messages: control characters reach the terminal escaped.
        throw Input_Error(file + ": no model " +
                          nlohmann::json(HT_Utf8(*name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                          " in the model data; expected one of: " + model_list(loader, model_data_path));
    }
    long device_id = std::get<long>(*choice);
    std::u16string model = loader.find_model(model_data_path.c_str(), setting_key::Device_ID, device_id);
    // An empty name from the loader is taken as no match.
    if (model.empty())
        throw Input_Error(file + ": no model with Device_ID " + std::to_string(device_id) +
                          " in the model data; expected one of: " + model_list(loader, model_data_path) +
                          " (or their Device_IDs)");
    return model;
}

}  // namespace trv8::input
