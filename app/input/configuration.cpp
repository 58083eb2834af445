/*
 * Builds plotter definitions from JSON text and turns them back into JSON. Loading works in
 * layers: the embedded default is applied to a new definition first, and the given text is then
 * applied on top by the same apply_text.
 */
#include "input/configuration.h"

#include "configuration_objects.h"
#include "configuration_reader.h"
#include "configuration_writer.h"
#include "embedded_data.h"
#include "json_document.h"
#include "json_node.h"

namespace trv8::input {

namespace {

const std::string default_source_name = "built-in default configuration";

// Parses the whole text before touching the definition, so a syntax error that throws leaves it
// unchanged. `source_name` goes to both steps to identify the input.
void apply_text(std::string_view text, const std::string& source_name, HT_Std_Plotter_Definition& definition,
                const std::string& model_name = {}) {
    Json json = parse_json(text, source_name);
    apply_configuration(Json_Node::root(json, source_name), definition, model_name);
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> load_default_configuration() {
    auto definition = new_plotter_definition();
    apply_text(embedded_default_configuration(), default_source_name, *definition);
    return definition;
}

HT_Smart_Pointer<HT_Std_Plotter_Definition> load_configuration(std::string_view text,
                                                               const std::string& source_name) {
    auto definition = load_default_configuration();  // what the text leaves out
    apply_text(text, source_name, *definition);
    return definition;
}

// Changes the caller's definition in place and, unlike load_configuration, puts no defaults
// underneath.
void apply_configuration_text(std::string_view text, const std::string& source_name,
                              HT_Std_Plotter_Definition& definition, const std::string& model_name) {
    apply_text(text, source_name, definition, model_name);
}

std::string default_configuration_json() { return std::string(embedded_default_configuration()); }

std::string save_configuration(const HT_Std_Plotter_Definition& definition) {
    return json_text(configuration_json(definition));
}

}  // namespace trv8::input
