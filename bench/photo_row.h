#pragma once
// The synthetic photo of make_photo, a row at a time: smooth shading in every component, fine
// texture and noise, so that nearly every pixel differs from its neighbours as in a real photo.

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench_photo {

inline std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

inline void photo_row(std::vector<std::uint8_t>& row, int width, int height, int y) {
    const double v = double(y) / height;
    for (int x = 0; x < width; ++x) {
        const double u = double(x) / width;
        const std::uint32_t n = hash(std::uint32_t(y) * 40503u + std::uint32_t(x));
        for (int c = 0; c < 3; ++c) {
            double s = 128 + 90 * std::sin(6.0 * u + 2.1 * c + 3 * v) * std::cos(4.0 * v - c) +
                       25 * std::sin(x / 37.0 + c) * std::sin(y / 53.0);
            s += int((n >> (8 * c)) & 15) - 7;
            row[3 * std::size_t(x) + std::size_t(c)] = std::uint8_t(s < 0 ? 0 : s > 255 ? 255 : s);
        }
    }
}

}  // namespace bench_photo
