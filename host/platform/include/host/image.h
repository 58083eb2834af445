#pragma once
// Images the host hands to drivers: shared images (converted by the host's image service on
// request) and the bitonal format of pre-converted bitonal rows.

#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "host/object.h"

struct HT_Bitonal_Format {
    std::int32_t code = 2;
    friend bool operator==(const HT_Bitonal_Format&, const HT_Bitonal_Format&) = default;
};

// A host image: RGBA pixels, top row first, with the attributes drivers decide on.
class HT_Shared_Image : public HT_Counted {
public:
    std::int32_t format_code = 8;
    std::int32_t width = 0, height = 0;          // device pixels of the destination
    std::int32_t source_x0 = 0, source_y0 = 0;   // source rectangle, inclusive
    std::int32_t source_x1 = -1, source_y1 = -1;
    std::int32_t kind = 3;
    bool bitonal = false;
    bool transparent = false;
    std::int32_t two_color_marker = 0;
    std::int32_t image_color[3] = {0, 0, 0};
    std::int32_t pixel_width = 0, pixel_height = 0;  // of `pixels`
    std::vector<HT_RGB32> pixels;
};
