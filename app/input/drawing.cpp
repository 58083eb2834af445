#include "input/drawing.h"

#include <functional>

#include "drawing_reader.h"
#include "drawing_scanner.h"
#include "drawing_units.h"
#include "embedded_data.h"
#include "image_files.h"
#include "json_document.h"
#include "json_node.h"

namespace trv8::input {

// A drawing holds millions of primitives: what one type needs in bulk (rows, colours) is held
// apart, so that every primitive does not pay for it.
static_assert(sizeof(Primitive) <= 256, "a primitive's large parts belong out of line");

std::string_view type_name(const Shape& shape) {
    return std::visit([](const auto& s) { return s.type_name; }, shape);
}

namespace {

Drawing read_drawing(std::string_view json_text, const std::string& source_name, const Image_Files& images,
                     const Drawing_Limits& limits, const std::function<bool()>& cancelled,
                     const Drawing_Resolution& resolution) {
    Drawing drawing{source_name, {}};
    const std::string_view units = scanned_units(json_text);
    Primitive_Reader reader(drawing.source_name, images, limits, units, resolution);
    if (auto primitives = scan_drawing(json_text, reader, {units, resolution, limits.max_values, cancelled}))
        drawing.primitives = std::move(*primitives);
    else
        drawing.primitives = read_primitives(json_text, drawing.source_name, images, limits, cancelled, units, resolution);
    return drawing;
}

}  // namespace

Drawing load_drawing(std::string_view json_text, const std::string& source_name,
                     const std::filesystem::path& base_dir, const Drawing_Limits& limits,
                     const std::function<bool()>& cancelled, const Drawing_Resolution& resolution) {
    return read_drawing(json_text, source_name, Folder_Image_Files(base_dir), limits, cancelled, resolution);
}

std::string sample_drawing_json() { return std::string(embedded_sample_drawing()); }

// Its images are built in too, so the program plots it from anywhere.
Drawing load_sample_drawing() {
    return read_drawing(embedded_sample_drawing(), "built-in sample drawing", Built_In_Image_Files(), {}, {}, {});
}

}  // namespace trv8::input
