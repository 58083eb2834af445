#pragma once
// Drawing JSON into primitives, one primitive at a time as the parse completes it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_values.h"
#include "image_files.h"
#include "input/drawing.h"
#include "json_node.h"
#include "shape_reader.h"

namespace trv8::input {

class Primitive_Reader {
public:
    // `units` is the drawing's unit as scanned from the text (scanned_units), so that each
    // primitive is scaled to dots as it is read.
    Primitive_Reader(const std::string& source, const Image_Files& images, const Drawing_Limits& limits,
                     std::string_view units, const Drawing_Resolution& resolution);

    // Reads primitives[index]. The first error is kept, not raised, so that the whole file's
    // syntax and the root's keys are checked before any primitive is found wrong, and the
    // primitives after it are no longer read.
    void take(const Json& element, std::size_t index);

    // Reads primitives[index], parsed on its own, and raises its error at once (Input_Error).
    Primitive read(const Json& element, std::size_t index);

    // What the primitives are read with: their lengths' scale and the drawing's budgets.
    Shape_Context& context() { return m_context; }

    // The primitives of the document `root` (its "primitives" handed to take()), once its
    // "units" is found sound. Throws Input_Error.
    std::vector<Primitive> finish(const Json_Node& root);

private:
    const Json m_no_value;
    const Json_Node m_list;  // "primitives", where each element is
    const std::string m_units;
    const Drawing_Resolution m_resolution;
    Drawing_Budget m_points, m_pixels;
    Shape_Context m_context;
    std::vector<Primitive> m_primitives;
    std::optional<Input_Error> m_error;
};

// The primitives of a drawing's text as the full reader reads them, parsing the file into
// values: what scan_drawing gives where it gives anything, and the drawing where it gives
// nothing. Throws Input_Error, Input_Cancelled.
std::vector<Primitive> read_primitives(std::string_view json_text, const std::string& source_name,
                                       const Image_Files& images, const Drawing_Limits& limits,
                                       const std::function<bool()>& cancelled, std::string_view units,
                                       const Drawing_Resolution& resolution);

}  // namespace trv8::input
