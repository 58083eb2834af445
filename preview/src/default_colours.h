// The eight colours HP-GL/2 pens and RTL palettes start from: white, black, red, green, yellow,
// blue, magenta, cyan.
#pragma once

#include "preview/picture.h"

namespace trv8::preview {

inline Rgb default_colour(long index)
{
    static constexpr Rgb kColours[8] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},   {0, 255, 0},
                                        {255, 255, 0},   {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
    // Entries past the eight are black until the job defines them.
    return index >= 0 && index < 8 ? kColours[index] : Rgb{0, 0, 0};
}

}  // namespace trv8::preview
