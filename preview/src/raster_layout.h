// How RTL raster rows encode colour: configure image data (ESC*v#W), simple colour
// (ESC*r#U), the palette (ESC*v#A/B/C/I) and its stack (ESC*p#P).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "decoder/piece.h"
#include "preview/picture.h"

namespace trv8::preview {

enum class PixelEncoding { IndexedByPlane = 0, IndexedByPixel = 1, DirectByPlane = 2, DirectByPixel = 3 };

// Simple colour modes: single-plane black, RGB, CMY and KCMY planes.
enum class SimpleColour { None, Black, Rgb, Cmy, Kcmy };

class RasterLayout {
public:
    RasterLayout();
    void reset();

    enum class Outcome { Known, Approximated, Unusable };
    Outcome configure(std::span<const std::uint8_t> data);  // ESC*v#W
    bool set_simple_colour(long mode);  // ESC*r#U
    void assign(const decoder::PaletteEntry& entry);  // ESC*v#I
    void push();
    void pop();

    // Whether a job command chose the layout; without one the plane count decides.
    bool chosen() const { return chosen_; }
    SimpleColour simple_colour() const { return simple_; }
    PixelEncoding encoding() const { return encoding_; }
    int bits_per_index() const { return bits_per_index_; }
    bool cmy() const { return cmy_; }

    Rgb palette(std::size_t index) const { return palette_[index & 0xFF]; }
    // A colour from its three components, read in the colour space and its reference range.
    Rgb colour(double first, double second, double third) const;

private:
    void reset_palette();

    bool chosen_ = false;
    SimpleColour simple_ = SimpleColour::None;
    PixelEncoding encoding_ = PixelEncoding::IndexedByPlane;
    int bits_per_index_ = 1;
    bool cmy_ = false;
    std::array<double, 3> black_{0, 0, 0};
    std::array<double, 3> white_{255, 255, 255};
    std::array<Rgb, 256> palette_{};

    struct Saved {
        bool chosen;
        SimpleColour simple;
        PixelEncoding encoding;
        int bits_per_index;
        bool cmy;
        std::array<double, 3> black, white;
        std::array<Rgb, 256> palette;
    };
    std::vector<Saved> stack_;
};

}  // namespace trv8::preview
