#pragma once
// A renderer whose drawing actions record what they were called with.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/renderer.h"

namespace trv8::input::testing {

struct Action_Call {
    int action = 0;
    bool rendition_on_renderer = false;  // the rendition names the renderer it was drawn on
    HT_Rendition_Attributes attributes;
    std::vector<HT_DCI_Point> points;
    std::vector<HT_Point> float_points;
    HT_DCI_Point first, second;  // arc centre and radii; point or image position; image corners
    double start = 0, end = 0, rotation = 0;
    std::optional<HT_RGB32> color;
    int row_bytes = 0;
    std::vector<std::uint8_t> rows;
    const HT_Shared_Image* image = nullptr;
    std::optional<HT_Bitonal_Format> format;
};

class Recording_Renderer : public HT_Renderer_Data {
public:
    Recording_Renderer();  // records every action a drawing can play
    std::vector<Action_Call> calls;
};

}  // namespace trv8::input::testing
