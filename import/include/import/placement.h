#pragma once
// Where a document page lands on the printable area: actual size, shrunk when its marks would
// not fit, filled with --fit, turned to the sheet's orientation and centred.

#include <optional>

namespace trv8::import {

// Millimetres, x to the right and y downwards from the page's top-left corner.
struct Page_Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

struct Page_Geometry {
    Page_Box box;                 // the page
    std::optional<Page_Box> ink;  // the bounds of its marks; none: a blank page
};

// The printable area as the driver's window: its size in dots and dots per millimetre.
struct Window {
    int width = 0, height = 0;
    double dots_per_mm_x = 0, dots_per_mm_y = 0;
};

struct Placement_Options {
    bool fit = false;    // scale the page to fill the printable area
    bool rotate = true;  // turn a landscape page on a portrait area, and the other way round
};

// Page millimetres to window dots (y upwards from the area's lower-left corner):
// x' = a x + c y + e, y' = b x + d y + f.
struct Page_Placement {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    double scale = 1;      // of the page: 1 is actual size
    bool rotated = false;  // turned a quarter turn counter-clockwise
    bool shrunk = false;   // made smaller than actual size because its marks would not fit
};

Page_Placement place_page(const Page_Geometry& page, const Window& window, const Placement_Options& options);

}  // namespace trv8::import
