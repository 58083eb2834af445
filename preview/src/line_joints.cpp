#include "line_joints.h"

#include <algorithm>
#include <cmath>

namespace trv8::preview {

bool LineJoints::set(std::span<const double> v)
{
    if (v.empty()) {
        initialize();
        return true;
    }
    bool all_known = true;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const long kind = std::lround(v[i]);
        const long value = std::lround(v[i + 1]);
        if (kind == 1) {
            // Triangular ends have no cairo form; a round end is the closest.
            switch (value) {
            case 1: cap_ = CAIRO_LINE_CAP_BUTT; break;
            case 2: cap_ = CAIRO_LINE_CAP_SQUARE; break;
            case 3:
            case 4: cap_ = CAIRO_LINE_CAP_ROUND; break;
            default: all_known = false; break;
            }
        } else if (kind == 2) {
            // Triangular joins draw as round ones; "no join" leaves the corner cut like a bevel.
            switch (value) {
            case 1:
            case 2: join_ = CAIRO_LINE_JOIN_MITER; break;
            case 3:
            case 4: join_ = CAIRO_LINE_JOIN_ROUND; break;
            case 5:
            case 6: join_ = CAIRO_LINE_JOIN_BEVEL; break;
            default: all_known = false; break;
            }
        } else if (kind == 3) {
            miter_limit_ = std::max(1.0, v[i + 1]);
        } else {
            all_known = false;
        }
    }
    return all_known && v.size() % 2 == 0;
}

}  // namespace trv8::preview
