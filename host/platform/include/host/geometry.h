#pragma once
// Device-space values shared by the renderer and the drivers.

#include <cstdint>

struct HT_DCI_Point {  // integer device coordinates, in dots
    std::int32_t x = 0, y = 0, z = 0;
};
struct HT_Point {  // float device coordinates, in dots
    float x = 0, y = 0, z = 0;
};
struct HT_RGB32 {  // stored blue, green, red, alpha
    std::uint8_t b = 0, g = 0, r = 0, a = 255;
    static constexpr HT_RGB32 rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255) {
        return HT_RGB32{blue, green, red, alpha};
    }
    friend bool operator==(const HT_RGB32&, const HT_RGB32&) = default;
};
// The window extent: inclusive bounds of the device window. Its second value, x_max, is the
// axis drivers mirror x about.
struct HT_Int_Rectangle {
    std::int32_t x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};
