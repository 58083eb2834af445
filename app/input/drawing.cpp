#include "input/drawing.h"

#include "drawing_reader.h"
#include "embedded_data.h"
#include "json_document.h"
#include "json_node.h"

namespace trv8::input {

std::string_view type_name(const Shape& shape) {
    return std::visit([](const auto& s) { return s.type_name; }, shape);
}

Drawing load_drawing(std::string_view json_text, const std::string& source_name,
                     const std::filesystem::path& base_dir, const Drawing_Limits& limits) {
    Json json = parse_json(json_text, source_name, {limits.max_values});
    Drawing drawing{source_name, {}};
    drawing.primitives = read_primitives(Json_Node::root(json, drawing.source_name), base_dir, limits);
    return drawing;
}

std::string sample_drawing_json() { return std::string(embedded_sample_drawing()); }

Drawing load_sample_drawing() { return load_drawing(embedded_sample_drawing(), "built-in sample drawing", {}); }

}  // namespace trv8::input
