#pragma once
// The clips in force while a page is converted, each the intersection of those under it, and
// what a primitive of given bounds needs of them.

#include <vector>

#include "area_rules.h"
#include "host/rendition.h"

namespace trv8::import {

class Clip_Stack {
public:
    explicit Clip_Stack(const Dot_Bounds& window) : m_window(window) {}

    // Narrows the clip to the area (even-odd) until the matching pop.
    void push(const Area& area);
    void pop();

    // What a primitive covering `bounds` needs.
    enum class Need { nothing, contour, hidden };
    Need need(const Dot_Bounds& bounds) const;
    // The clip contour of the current clip (for Need::contour).
    HT_Smart_Pointer<HT_Contour_Set_Data> contour() const;
    // The bounds of what the current clip lets through, within the window.
    Dot_Bounds visible() const;

private:
    struct Level {
        bool clipped = false;  // false: nothing is cut but the window
        Area area;
        Dot_Bounds bounds;
        bool box = false;
        mutable HT_Smart_Pointer<HT_Contour_Set_Data> contour;  // made when first asked for
    };
    Dot_Bounds m_window;
    std::vector<Level> m_levels;
};

}  // namespace trv8::import
