/*
 * Renders part of a page into an RGB pixmap with alpha and hands it over as an image placed in
 * window dots. The constructor sets up the pixmap and a draw device that maps dots to pixels, the
 * caller draws through that device, and image() then closes it and converts the samples. An empty
 * box gets a device but no pixmap, so callers check shows_nothing() before asking for the image.
 */
#include "raster_region.h"

#include <cmath>
#include <new>

#include "mupdf_calls.h"

namespace trv8::import {

// Each side is at least one dot, so the scale division in the constructor never meets zero: 2.3 to
// 2.3 becomes 2 to 3, and 10.2 to 12.5 becomes 10 to 13.
Dot_Bounds Raster_Region::whole_dots(const Dot_Bounds& box) {
    return {std::floor(box.x0), std::floor(box.y0), std::max(std::ceil(box.x1), std::floor(box.x0) + 1),
            std::max(std::ceil(box.y1), std::floor(box.y0) + 1)};
}

Raster_Region::Raster_Region(fz_context* ctx, const Dot_Bounds& box, int width, int height)
    : m_ctx(ctx), m_box(whole_dots(box)) {
    // For a box of x 10 to 20 and y 30 to 50 at 20 x 40 pixels both scales are 2: dot (10, 50)
    // lands on pixel (0, 0) and (20, 30) on (20, 40).
    double sx = width / (m_box.x1 - m_box.x0), sy = height / (m_box.y1 - m_box.y0);
    // Window dots (y up) to the picture's pixels (y down from its top row).
    fz_matrix to_pixels{float(sx), 0, 0, float(-sy), float(-m_box.x0 * sx), float(m_box.y1 * sy)};
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    // Tests the caller's box, since the rounded m_box is never empty.
    if (box.empty()) {
        // A device without operations: what is drawn into it goes nowhere.
        mupdf_call(ctx, [&] { device = fz_new_device_of_size(ctx, sizeof(fz_device)); });
        m_device = device;
        return;
    }
    mupdf_call(ctx, [&] {
        // Three colours plus alpha give the four bytes per pixel that image() steps by; clearing
        // makes undrawn pixels alpha 0.
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 1);
        fz_clear_pixmap(ctx, pixmap);
        device = fz_new_draw_device(ctx, to_pixels, pixmap);
    });
    m_pixmap = pixmap;
    m_device = device;
}

Raster_Region::~Raster_Region() {
    // The device goes first because it draws into the pixmap.
    if (m_device) fz_drop_device(m_ctx, m_device);
    if (m_pixmap) fz_drop_pixmap(m_ctx, m_pixmap);
}

input::Shared_Image Raster_Region::image() {
    fz_context* ctx = m_ctx;
    fz_device* device = m_device;
    // Closing flushes pending drawing, so it must come before the samples are read.
    mupdf_call(ctx, [&] { fz_close_device(ctx, device); });
    auto image = HT_Make<HT_Shared_Image>();
    if (!image) throw std::bad_alloc();
    int w = fz_pixmap_width(ctx, m_pixmap), h = fz_pixmap_height(ctx, m_pixmap);
    auto stride = static_cast<std::size_t>(fz_pixmap_stride(ctx, m_pixmap));
    const unsigned char* samples = fz_pixmap_samples(ctx, m_pixmap);
    image->pixels.resize(std::size_t(w) * std::size_t(h));
    bool transparent = false;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = samples + std::size_t(y) * stride;
        HT_RGB32* d = image->pixels.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x, s += 4) {
            if (s[3] == 0) {
                d[x] = HT_RGB32{0, 0, 0, 0};
                transparent = true;
                continue;
            }
            // Premultiplied samples over white paper.
            int white = 255 - s[3];
            // A premultiplied sample never exceeds its alpha, so the sum fits a byte: (128, 0, 0)
            // at alpha 128 becomes (255, 127, 127).
            d[x] = HT_RGB32::rgb(std::uint8_t(s[0] + white), std::uint8_t(s[1] + white), std::uint8_t(s[2] + white));
        }
    }
    // The size in dots is kept apart from the size in pixels: 10 dots may hold 20 pixels, with
    // source_x1 at 9.
    int width = int(m_box.x1 - m_box.x0), height = int(m_box.y1 - m_box.y0);
    image->width = width;
    image->height = height;
    image->source_x1 = width - 1;
    image->source_y1 = height - 1;
    image->pixel_width = w;
    image->pixel_height = h;
    image->transparent = transparent;
    // With y up, a box from 30 to 50 has its top row of dots at 49.
    HT_DCI_Point top_left{std::int32_t(m_box.x0), std::int32_t(m_box.y1) - 1, 0};
    return input::Shared_Image{top_left, image};
}

}  // namespace trv8::import
