#pragma once
// A part of the page MuPDF's own draw device renders: what vectors cannot show (shadings,
// blended or translucent groups, soft masks) and every image, upright in its box.

#include <mupdf/fitz.h>

#include "device_paths.h"
#include "input/drawing.h"

namespace trv8::import {

class Raster_Region {
public:
    // A transparent picture of `box` (window dots, whole dots outwards) of `width` x `height`
    // pixels; an empty box makes a region that takes its calls and shows nothing. Throws
    // Mupdf_Error when MuPDF cannot make it.
    Raster_Region(fz_context* ctx, const Dot_Bounds& box, int width, int height);
    ~Raster_Region();
    Raster_Region(const Raster_Region&) = delete;
    Raster_Region& operator=(const Raster_Region&) = delete;

    // The draw device: calls take the page's transform, as the page device got them.
    fz_device* device() const { return m_device; }
    bool shows_nothing() const { return m_pixmap == nullptr; }
    // Finishes the drawing; the picture laid over white where it is partly transparent, and
    // transparent where nothing was drawn.
    input::Shared_Image image();

    // Whole dots around `box`.
    static Dot_Bounds whole_dots(const Dot_Bounds& box);

private:
    fz_context* m_ctx;
    Dot_Bounds m_box;
    fz_pixmap* m_pixmap = nullptr;
    fz_device* m_device = nullptr;
};

}  // namespace trv8::import
