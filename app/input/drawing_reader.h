#pragma once
// Drawing JSON into primitives, one primitive at a time as the parse completes it.

#include <optional>
#include <string>
#include <vector>

#include "drawing_values.h"
#include "image_files.h"
#include "input/drawing.h"
#include "json_node.h"
#include "shape_reader.h"

namespace trv8::input {

class Primitive_Reader {
public:
    Primitive_Reader(const std::string& source, const Image_Files& images, const Drawing_Limits& limits);

    // Reads primitives[index]. The first error is kept, not raised, so that the whole file's
    // syntax and the root's keys are checked before any primitive is found wrong, and the
    // primitives after it are no longer read.
    void take(const Json& element, std::size_t index);

    // The primitives of the document `root` (its "primitives" handed to take()). Throws
    // Input_Error.
    std::vector<Primitive> finish(const Json_Node& root);

private:
    const Json m_no_value;
    const Json_Node m_list;  // "primitives", where each element is
    Drawing_Budget m_points, m_pixels;
    Shape_Context m_context;
    std::vector<Primitive> m_primitives;
    std::optional<Input_Error> m_error;
};

}  // namespace trv8::input
