#pragma once
// The clip polygon of an image request along one device row: which x lie inside, by the
// even-odd rule and the same crossings as HT_Contour_Set_Data::point_inside.

#include <cstdint>
#include <vector>

#include "host/image.h"

class Image_Clip_Row {
public:
    explicit Image_Clip_Row(const HT_Image_Clip& clip) : m_clip(clip) {}

    bool active() const { return m_clip.points && m_clip.contour_count > 0; }
    // Starts device row y; the x asked afterwards must not decrease.
    void start(std::int64_t y);
    bool inside(std::int64_t x);

private:
    const HT_Image_Clip& m_clip;
    std::vector<double> m_crossings;  // sorted, reused from row to row
    std::size_t m_passed = 0;         // crossings at or left of the last x
};
