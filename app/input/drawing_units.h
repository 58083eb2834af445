#pragma once
// The drawing's unit ("units": "dots", "mm" or "in") and the scale that turns its lengths into
// device dots.

#include <string_view>

#include "drawing_values.h"
#include "input/drawing.h"
#include "json_node.h"

namespace trv8::input {

// The root's "units" as the text names it, found before the parse by a scan that skips strings
// and counts nesting: the primitives are read while the file is parsed, so the unit must be
// known before the first of them, wherever the key stands. "dots" when the root has no such
// string; the parsed document is checked against it afterwards (check_units).
std::string_view scanned_units(std::string_view json_text);

// The scale of `units` at `resolution`; an unknown unit, or a physical one without a known
// resolution, reads as dots until check_units refuses it.
Drawing_Scale drawing_scale(std::string_view units, const Drawing_Resolution& resolution);

// Refuses a "units" of the parsed root that is not one of the units, differs from what the scan
// found, or needs a resolution that is not known.
void check_units(const Json_Node& root, std::string_view scanned, const Drawing_Resolution& resolution);
// Whether check_units accepts a root whose "units" is the string `written`.
bool units_accepted(std::string_view written, std::string_view scanned, const Drawing_Resolution& resolution);

}  // namespace trv8::input
