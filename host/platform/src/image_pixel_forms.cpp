/*
 * Flattens translucent pixels onto paper and tells ink by integer luminance.
 */
#include "image_pixel_forms.h"

HT_RGB32 blend(HT_RGB32 pixel, HT_RGB32 paper) {
    // Adding 127 rounds to nearest: 101 over 0 at alpha 128 gives 51.
    auto mix = [&](int c, int p) { return static_cast<std::uint8_t>((c * pixel.a + p * (255 - pixel.a) + 127) / 255); };
    return HT_RGB32::rgb(mix(pixel.r, paper.r), mix(pixel.g, paper.g), mix(pixel.b, paper.b));
}

bool is_ink(HT_RGB32 pixel) {
    HT_RGB32 c = over_paper(pixel, HT_RGB32::rgb(255, 255, 255));
    return 299 * c.r + 587 * c.g + 114 * c.b < 128 * 1000;
}
