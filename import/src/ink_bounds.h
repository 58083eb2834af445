#pragma once
// Where a page puts marks: the union of its marks' bounds within their clips, in page points.
// MuPDF's bbox device pads strokes by the miter limit, which makes nearly every CAD sheet look as
// if it reached the paper's edge; here a stroke counts half its width beyond its path.

#include <mupdf/fitz.h>

namespace trv8::import {

// Empty when the page marks nothing. Throws Mupdf_Error.
fz_rect ink_bounds(fz_context* ctx, fz_display_list* list);

}  // namespace trv8::import
