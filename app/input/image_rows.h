#pragma once
// Decoded pixels as the rows of the drawing's image primitives.

#include "host/image.h"
#include "image_file.h"
#include "input/drawing.h"

namespace trv8::input {

// Where an image goes: its top-left pixel and its size in device pixels.
struct Image_Placement {
    HT_DCI_Point position;
    int width = 0, height = 0;
};

// Rows of the placement's size, resampled to it by nearest pixel; the first corner is the
// top-left pixel, the second the bottom-right one.
Image_Rows index_rows(const Index_Pixels& pixels, const Image_Placement& placement);
// The colour of each value of the pixels: their palette's, black past its end, or gray levels.
std::array<HT_RGB32, 256> index_colors(const Index_Pixels& pixels);
Image_Rows rgb_rows(const Rgba_Pixels& pixels, const Image_Placement& placement);
// One bit per pixel, most significant first, rows padded to whole bytes; 1 (black) where the
// pixel, laid over white, is darker than middle gray.
Image_Rows bitonal_rows(const Rgba_Pixels& pixels, const Image_Placement& placement);

// Gives the image the pixels at their own size, to be drawn at the placement's size; the source
// rectangle covers all pixels.
void set_image_pixels(HT_Shared_Image& image, Rgba_Pixels pixels, const Image_Placement& placement);
// The same for pixels in a spool: the image reads its rows from there.
void set_image_rows(HT_Shared_Image& image, Spooled_Pixels pixels, const Image_Placement& placement);

}  // namespace trv8::input
