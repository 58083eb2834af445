#pragma once
// Documents made by the tests themselves with cairo's PDF and SVG surfaces, and a minimal XPS
// package written by hand.

#include <functional>
#include <vector>
#include <string>

struct _cairo;

namespace trv8::test {

inline constexpr double points_per_mm = 72 / 25.4;

// Draws one page in millimetres (cairo's user space scaled), y downwards from the top-left.
using Page_Painter = std::function<void(_cairo* cr)>;

// A PDF whose pages are `width_mm` x `height_mm`, one for each painter.
std::string pdf_document(double width_mm, double height_mm, const std::vector<Page_Painter>& pages);
std::string svg_document(double width_mm, double height_mm, const Page_Painter& page);
// An XPS package of one page holding `fixed_page` (the FixedPage element's XML, in 1/96 inch).
std::string xps_document(double width_mm, double height_mm, const std::string& page_content);

// The fixtures of the fidelity tests.
void paint_lines(_cairo* cr);        // lines of several widths, dashes, curves
void paint_areas(_cairo* cr);        // a filled area with a hole under both fill rules; a clip
void paint_text(_cairo* cr);         // text in an embedded font
void paint_photo(_cairo* cr);        // an embedded photo, and one drawn turned
void paint_gradient(_cairo* cr);     // a linear and a radial gradient
// A straight line of `length_mm` from (x, y) along x, 0.5 mm wide.
Page_Painter straight_line(double x, double y, double length_mm);

}  // namespace trv8::test

namespace trv8::test {
// The PDF encrypted (AES-256) with `password` to open it, by MuPDF's writer.
std::string encrypted_pdf(const std::string& pdf, const std::string& password);
}  // namespace trv8::test
