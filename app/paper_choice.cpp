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

}  // namespace trv8::app
