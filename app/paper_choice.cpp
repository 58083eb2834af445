#include "paper_choice.h"

namespace trv8::app {

namespace {

// Page sizes in points round to a few tenths of a millimetre: an A1 page is an A1 sheet.
constexpr double size_tolerance_mm = 1.0;

bool holds(const HT_Media_Size& size, double width, double height) {
    return width <= size.x + size_tolerance_mm && height <= size.y + size_tolerance_mm;
}

double area(const HT_Media_Size& size) { return double(size.x) * double(size.y); }

}  // namespace

std::optional<HT_Media_Size> smallest_holding_size(const HT_Media_Capabilities& sizes, double width, double height,
                                                   bool rotate) {
    const HT_Media_Size *smallest = nullptr, *largest = nullptr;
    for (const HT_Media_Size& size : sizes.sizes()) {
        if (!largest || area(size) > area(*largest)) largest = &size;
        bool fits = holds(size, width, height) || (rotate && holds(size, height, width));
        if (fits && (!smallest || area(size) < area(*smallest))) smallest = &size;
    }
    if (smallest) return *smallest;
    if (largest) return *largest;
    return std::nullopt;
}

void use_paper_size(HT_Media_Configuration& media, const HT_Media_Capabilities& sizes, const HT_Media_Size& size) {
    auto& area = media.printable_area;
    float margin_x = 0, margin_y = 0;
    if (const HT_Media_Size* configured = sizes.find_size(media.size_name)) {
        margin_x = configured->x - (area[1] - area[0]);
        margin_y = configured->y - (area[3] - area[2]);
    }
    media.size_name = size.name;
    area[1] = area[0] + std::max(1.0f, size.x - margin_x);
    area[3] = area[2] + std::max(1.0f, size.y - margin_y);
}

}  // namespace trv8::app
