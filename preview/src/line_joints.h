// HP-GL/2 line attributes (LA): line ends, line joins and the miter limit, as cairo draws them.
#pragma once

#include <cairo.h>

#include <span>

namespace trv8::preview {

class LineJoints {
public:
    void initialize() { *this = LineJoints{}; }
    // LA kind,value pairs: 1 ends, 2 joins, 3 miter limit; false when a pair is out of range.
    bool set(std::span<const double> values);

    cairo_line_cap_t cap() const { return cap_; }
    cairo_line_join_t join() const { return join_; }
    double miter_limit() const { return miter_limit_; }

private:
    cairo_line_cap_t cap_ = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join_ = CAIRO_LINE_JOIN_MITER;
    double miter_limit_ = 5;
};

}  // namespace trv8::preview
