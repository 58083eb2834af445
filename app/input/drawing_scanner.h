#pragma once
// The usual drawing read straight from its text into primitives, in one pass that builds no
// parsed values: a drawing of a million small primitives costs what its text costs to scan.
//
// The primitives most drawings are made of (polylines, polygons, triangle strips and points
// that give only their type and their points) are read by hand; any other primitive is checked
// and then read by the full reader from its own text. The scan gives up on anything it is not
// sure of — a syntax error, a key given twice, a limit reached, a wrong primitive, a string with
// escapes or beyond ASCII, a number the hand reading does not take as the parser would — and
// the file is then read again by the full reader, whose answer (its primitives, or its message
// at its place, in its order) is the file's.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing_reader.h"
#include "input/drawing.h"

namespace trv8::input {

struct Scan_Settings {
    std::string_view units;  // as scanned_units found them
    const Drawing_Resolution& resolution;
    std::size_t max_values;                   // as the full reader counts them
    const std::function<bool()>& cancelled;  // asked as the full reader asks it
};

// The drawing's primitives, or nothing where the full reader must read it. Throws
// Input_Cancelled once `cancelled` answers true.
std::optional<std::vector<Primitive>> scan_drawing(std::string_view text, Primitive_Reader& reader,
                                                   const Scan_Settings& settings);

}  // namespace trv8::input
