// How new marks combine with the page: HP-GL/2 merge control (MC) and transparency (TR), which
// RTL source transparency (ESC*v#N) shares.
#pragma once

#include <cairo.h>

#include "preview/picture.h"

namespace trv8::preview {

struct Ink {
    bool merge = false;  // colours combine like overlapping inks: white leaves the page
    bool white_transparent = true;  // white source marks nothing
};

// Sets the compositing operator for the ink; false when a mark of that colour shows nothing.
bool prepare_ink(cairo_t* cr, const Ink& ink, Rgb colour);

}  // namespace trv8::preview
