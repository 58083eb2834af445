/*
 * Moves a media configuration to another paper size while keeping its total margins, taken as the
 * old size less the old printable area.
 */
#include "input/paper_size.h"

#include <algorithm>

namespace trv8::input {

void use_paper_size(HT_Media_Configuration& media, const HT_Media_Capabilities& sizes, const HT_Media_Size& size) {
    auto& area = media.printable_area;
    float margin_x = 0, margin_y = 0;
    // Must run before size_name is overwritten, as the old size is found by it. A width of 594
    // with an area from 5 to 589 has a margin of 10; on a width of 841 the area then ends at 5 +
    // 831 = 836. If the old size is not found, the margins count as 0.
    if (const HT_Media_Size* configured = sizes.find_size(media.size_name)) {
        margin_x = configured->x - (area[1] - area[0]);
        margin_y = configured->y - (area[3] - area[2]);
    }
    media.size_name = size.name;
    // At least 1 is left in each direction, so margins larger than the new paper cannot turn the
    // area inside out.
    area[1] = area[0] + std::max(1.0f, size.x - margin_x);
    area[3] = area[2] + std::max(1.0f, size.y - margin_y);
}

}  // namespace trv8::input
