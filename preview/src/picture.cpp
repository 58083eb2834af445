/*
 * Gives access to a rendered cairo image: its size, single pixels and a PNG copy. Without a
 * surface the size is 0 x 0, so pixel() rejects all coordinates, and write_png() throws before it
 * opens a file.
 */
#include "preview/picture.h"

#include <cairo.h>

#include <stdexcept>

#include "png_writer.h"
#include <string>

namespace trv8::preview {

Picture::Picture(_cairo_surface* surface, double dpi) : surface_(surface), dpi_(dpi) {}

void Picture::Release::operator()(_cairo_surface* surface) const
{
    cairo_surface_destroy(surface);
}

int Picture::width() const
{
    return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}

int Picture::height() const
{
    return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
}

Rgb Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " lies outside the " +
                                std::to_string(width()) + " x " + std::to_string(height()) + " picture");
    // Drawing still pending in cairo must reach memory before the bytes are read directly.
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    // Rows may be padded, so the row offset uses the stride and not the width times four.
    const int stride = cairo_image_surface_get_stride(surface_.get());
    // RGB24 keeps each pixel as one native-endian 32-bit word 0x00RRGGBB.
    const auto word = *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                              static_cast<std::ptrdiff_t>(x) * 4);
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word)};
}

void Picture::write_png(const std::filesystem::path& path) const
{
    if (!surface_) throw std::runtime_error(path.string() + ": there is no picture to write");
    PngWriter png(path, width(), height());
    png.write_rows(surface_.get(), height());
    // The PNG is put in place only here; an exception while writing rows skips this step.
    png.finish();
}

}  // namespace trv8::preview
