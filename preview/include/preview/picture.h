// A rendered page: an RGB picture at a known resolution, readable pixel by pixel and
// writable as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

struct _cairo_surface;  // cairo's image surface; the header stays free of cairo

namespace trv8::preview {

struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Picture {
public:
    Picture() = default;
    // Takes ownership of a cairo RGB24 image surface.
    Picture(_cairo_surface* surface, double dpi);

    bool empty() const { return !surface_; }
    int width() const;
    int height() const;
    double dpi() const { return dpi_; }

    // x counts from the left edge, y from the top edge; throws std::out_of_range outside.
    Rgb pixel(int x, int y) const;

    // Throws std::runtime_error naming the file when it cannot be written.
    void write_png(const std::filesystem::path& path) const;

    _cairo_surface* surface() const { return surface_.get(); }

private:
    struct Release {
        void operator()(_cairo_surface* surface) const;
    };
    std::unique_ptr<_cairo_surface, Release> surface_;
    double dpi_ = 0;
};

}  // namespace trv8::preview
