#pragma once
// The primitive types of the drawing file and the readers of their shapes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_values.h"
#include "image_files.h"
#include "input/drawing.h"

namespace trv8::input {

struct Shape_Context {
    const Image_Files& images;  // where the image files the drawing names are
    const Drawing_Limits& limits;
    Drawing_Budget& budget;  // points
    Drawing_Budget& pixels;  // of the images, as the drawing keeps them for the plot
    Drawing_Scale scale;     // of the drawing's lengths
};

// One primitive type: its name in the file, its own keys (beside "type" and the rendition
// keys), whether it takes "explicit_color", and how its shape is read from the primitive.
struct Shape_Reader {
    std::string_view type_name;
    std::vector<std::string_view> keys;
    bool takes_explicit_color;
    Shape (*read)(const Json_Node& primitive, Shape_Context& context);
};

// Every type's reader, in the order the documentation lists them.
const std::vector<Shape_Reader>& shape_readers();
// The reader of `type_name`, or null.
const Shape_Reader* find_shape_reader(std::string_view type_name);
// The shape of a primitive read without a parsed value that gives only its type and its list
// of points (or, `position`, a point's position as its one point); nothing where the full
// reader would not read it so: another type, the other key, too few points.
std::optional<Shape> points_shape(std::string_view type_name, bool position, std::vector<HT_DCI_Point>&& points);
// The type names, quoted and separated by commas, for messages.
std::string shape_type_list();

}  // namespace trv8::input
