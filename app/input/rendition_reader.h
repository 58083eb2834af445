#pragma once
// The rendition attributes a primitive of the drawing file carries.

#include <string_view>
#include <vector>

#include "drawing_values.h"
#include "host/rendition.h"

namespace trv8::input {

// The keys of the attributes, allowed on every primitive.
const std::vector<std::string_view>& rendition_keys();

// The attributes of a primitive that gives none: the host's defaults, except the fill pattern,
// which is solid (64) so that polygons are filled by the plotter.
HT_Rendition_Attributes default_rendition();

// The attributes given on `primitive`; the ones left out keep default_rendition()'s.
// Line weights and clip contours are lengths of the drawing, turned into dots by `scale`.
HT_Rendition_Attributes read_rendition(const Json_Node& primitive, Drawing_Budget& budget, const Drawing_Scale& scale);

}  // namespace trv8::input
