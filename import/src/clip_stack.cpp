/*
 * Keeps one level for each push, holding the whole clip in force rather than just the area added,
 * so the top level alone answers a query and pop brings back the one before. Even a push that cuts
 * nothing adds a level, which keeps pushes and pops paired. need sorts a primitive by its bounds;
 * contour then gives the host's form of the clip for those that must be cut.
 */
#include "clip_stack.h"

#include <new>

namespace trv8::import {

void Clip_Stack::push(const Area& area) {
    Level level;
    const Level* under = m_levels.empty() ? nullptr : &m_levels.back();
    Dot_Bounds bounds = bounds_of(area);
    bool box = is_box(area);
    // With no clip yet and a window from 0 to 1000 each way, a box from -5 to 1010 cuts nothing,
    // so the new level stays unclipped.
    if (box && bounds.contains(under && under->clipped ? under->bounds : m_window)) {
        // A clip around everything already visible changes nothing (most pages open with one).
        if (under) level = Level{under->clipped, under->area, under->bounds, under->box, under->contour};
    } else if (under && under->clipped) {
        level.clipped = true;
        level.area = intersected(under->area, area);
        level.bounds = bounds_of(level.area);
        level.box = is_box(level.area);
    } else {
        level.clipped = true;
        level.area = area;
        level.bounds = bounds;
        level.box = box;
    }
    m_levels.push_back(std::move(level));
}

void Clip_Stack::pop() {
    if (!m_levels.empty()) m_levels.pop_back();
}

Clip_Stack::Need Clip_Stack::need(const Dot_Bounds& bounds) const {
    if (!bounds.overlaps(m_window.expanded(1))) return Need::hidden;
    if (m_levels.empty() || !m_levels.back().clipped) return Need::nothing;
    const Level& level = m_levels.back();
    if (level.area.empty() || !bounds.overlaps(level.bounds)) return Need::hidden;
    // A box fills its bounds, so a primitive inside them is not cut; for other shapes the bounds
    // prove nothing and the contour is used.
    if (level.box && level.bounds.contains(bounds)) return Need::nothing;
    return Need::contour;
}

HT_Smart_Pointer<HT_Contour_Set_Data> Clip_Stack::contour() const {
    if (m_levels.empty() || !m_levels.back().clipped) return nullptr;
    const Level& level = m_levels.back();
    // Built once and kept in the mutable field for later primitives under the same clip.
    // Coordinates must fit in 32 bits.
    if (!level.contour) {
        std::vector<HT_Contour_Set_Data::Contour> contours;
        contours.reserve(level.area.size());
        for (const ClipperLib::Path& ring : level.area) {
            HT_Contour_Set_Data::Contour c;
            c.reserve(ring.size());
            for (const ClipperLib::IntPoint& p : ring)
                c.push_back(HT_DCI_Point{static_cast<std::int32_t>(p.X), static_cast<std::int32_t>(p.Y), 0});
            contours.push_back(std::move(c));
        }
        level.contour = HT_Make<HT_Contour_Set_Data>(std::move(contours));
        if (!level.contour) throw std::bad_alloc();
    }
    return level.contour;
}

Dot_Bounds Clip_Stack::visible() const {
    if (m_levels.empty() || !m_levels.back().clipped) return m_window;
    return m_levels.back().bounds.intersection(m_window);
}

}  // namespace trv8::import
