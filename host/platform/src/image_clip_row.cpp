/*
 * Cuts the clip's contours with one device row into a sorted list of x crossings, then answers
 * queries from it with a cursor that only moves right. start() must run before a row's first
 * inside().
 */
#include "image_clip_row.h"

#include <algorithm>

void Image_Clip_Row::start(std::int64_t y) {
    m_crossings.clear();
    m_passed = 0;
    const HT_DCI_Point* contour = m_clip.points;
    for (std::int32_t k = 0; k < m_clip.contour_count; ++k) {
        const std::int32_t n = m_clip.contour_sizes[k];
        for (std::int32_t i = 0, j = n - 1; i < n; j = i++) {
            const HT_DCI_Point& a = contour[i];
            const HT_DCI_Point& b = contour[j];
            // A horizontal edge never passes this test, so b.y - a.y below is not zero.
            if ((a.y > y) != (b.y > y))
                m_crossings.push_back(a.x +
                                      static_cast<double>(y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        contour += n > 0 ? n : 0;
    }
    std::sort(m_crossings.begin(), m_crossings.end());
}

// Inside when an odd number of crossings lies right of x.
bool Image_Clip_Row::inside(std::int64_t x) {
    while (m_passed < m_crossings.size() && !(static_cast<double>(x) < m_crossings[m_passed])) ++m_passed;
    return (m_crossings.size() - m_passed) % 2 == 1;
}
