/*
 * Tests points against a set of contours, and lets renditions share attributes until one is
 * changed.
 */
#include "host/rendition.h"

#include <new>

// Crossings are counted over all contours together, so a contour inside another cuts a hole.
bool HT_Contour_Set_Data::point_inside(std::int32_t x, std::int32_t y) const {
    bool inside = false;
    for (const Contour& contour : m_contours) {
        std::size_t n = contour.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const HT_DCI_Point& a = contour[i];
            const HT_DCI_Point& b = contour[j];
            // The strict comparison counts a vertex shared by two edges once and skips horizontal
            // edges, which would divide by zero. For (10,0)-(10,10) and y = 5, cross_x is 10, so x
            // = 3 flips.
            if ((a.y > y) != (b.y > y)) {
                double cross_x = a.x + static_cast<double>(y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
                if (x < cross_x) inside = !inside;
            }
        }
    }
    return inside;
}

HT_Rendition::HT_Rendition(HT_Renderer_Data* renderer) : m_renderer(renderer), m_attributes(new Shared) {
    if (!m_attributes) throw std::bad_alloc();
}

HT_Rendition_Attributes& HT_Rendition::modify() {
    if (m_attributes->reference_count() > 1) {
        HT_Smart_Pointer<Shared> own(new Shared);
        if (!own) throw std::bad_alloc();
        own->value = m_attributes->value;
        m_attributes = own;
    }
    return m_attributes->value;
}

void HT_Rendition::set_color(HT_RGB32 color, bool /*by_index*/) { modify().color = color; }
