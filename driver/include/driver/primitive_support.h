#pragma once
// What every drawing action needs: plot coordinates, and the rendition a primitive's pen
// comes from.

#include "host/geometry.h"
#include "host/renderer.h"

// The device point as the page frame takes it: x mirrored about the second coordinate E of
// the window extent (X = E - x, Y = y). E is read from the renderer's current options each time.
inline HT_DCI_Point plot_point(const HT_Renderer_Data& renderer, const HT_DCI_Point& device) {
    return {renderer.current_renderer_options().window_extent().x_max - device.x, device.y, device.z};
}

// The rendition itself, or with an explicit colour a copy of it carrying that colour; the copy
// lives for one call.
inline HT_Rendition pen_rendition(const HT_Rendition& rendition, const HT_RGB32* color) {
    HT_Rendition colored = rendition;
    if (color) colored.set_color(*color, false);
    return colored;
}
