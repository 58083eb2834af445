#include "ink.h"

namespace trv8::preview {

bool prepare_ink(cairo_t* cr, const Ink& ink, Rgb colour)
{
    const bool white = colour == Rgb{255, 255, 255};
    if (white && (ink.white_transparent || ink.merge)) return false;
    // Multiplying keeps the darker of the inks, which is what merged raster operation 168
    // (destination AND source) does for the primaries.
    cairo_set_operator(cr, ink.merge ? CAIRO_OPERATOR_MULTIPLY : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    return true;
}

}  // namespace trv8::preview
