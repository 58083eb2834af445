#include "raster_pixels.h"

#include <algorithm>

namespace trv8::preview {

namespace {

// How a row's planes or bytes combine into colours.
enum class Form {
    PlaneIndex,  // planes are the bits of a palette index, first plane least significant
    PixelIndex,  // each pixel's index packed into the bytes
    RgbPlanes,  // one plane a primary of light
    CmyPlanes,  // one plane an ink: cyan, magenta, yellow
    KcmyPlanes,  // black first, then cyan, magenta, yellow
    RgbPixels,  // three bytes a pixel
};

Form form_of(const RasterLayout& layout, std::size_t plane_count)
{
    if (layout.chosen()) {
        switch (layout.simple_colour()) {
        case SimpleColour::Black: return Form::PlaneIndex;
        case SimpleColour::Rgb: return Form::RgbPlanes;
        case SimpleColour::Cmy: return Form::CmyPlanes;
        case SimpleColour::Kcmy: return Form::KcmyPlanes;
        case SimpleColour::None: break;
        }
        switch (layout.encoding()) {
        case PixelEncoding::IndexedByPlane: return Form::PlaneIndex;
        case PixelEncoding::IndexedByPixel: return Form::PixelIndex;
        case PixelEncoding::DirectByPlane: return layout.cmy() ? Form::CmyPlanes : Form::RgbPlanes;
        case PixelEncoding::DirectByPixel: return Form::RgbPixels;
        }
    }
    // Without a layout command the plane count decides: three planes are CMY inks and four
    // KCMY, as in the simple colour modes; otherwise the planes index the palette.
    if (plane_count == 3) return Form::CmyPlanes;
    if (plane_count == 4) return Form::KcmyPlanes;
    return Form::PlaneIndex;
}

int bit(const std::vector<std::uint8_t>& plane, std::size_t x)
{
    const std::size_t byte = x / 8;
    return byte < plane.size() ? (plane[byte] >> (7 - x % 8)) & 1 : 0;
}

std::uint32_t word(Rgb c, const Ink& ink)
{
    if (c == Rgb{255, 255, 255} && (ink.white_transparent || ink.merge)) return 0;
    return 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// White paper under cyan, magenta and yellow ink.
Rgb inks(int c, int m, int y)
{
    const auto light = [](int ink) { return static_cast<std::uint8_t>(ink ? 0 : 255); };
    return {light(c), light(m), light(y)};
}

// Planes that make up a palette index: as configured, one in simple black, else all of them.
std::size_t index_bits(const RasterLayout& layout, std::size_t plane_count)
{
    if (!layout.chosen()) return std::min<std::size_t>(plane_count, 8);
    if (layout.simple_colour() == SimpleColour::Black) return 1;
    return std::min<std::size_t>(plane_count, static_cast<std::size_t>(layout.bits_per_index()));
}

std::size_t widest_plane(const RowPlanes& planes)
{
    std::size_t w = 0;
    for (const auto& p : planes) w = std::max(w, p.size());
    return w;
}

}  // namespace

std::size_t row_pixel_count(const RasterLayout& layout, const RowPlanes& planes)
{
    const Form form = form_of(layout, planes.size());
    const std::size_t bytes = planes.empty() ? 0 : planes.back().size();
    switch (form) {
    case Form::PixelIndex: return bytes * 8 / static_cast<std::size_t>(layout.bits_per_index());
    case Form::RgbPixels: return bytes / 3;
    default: return widest_plane(planes) * 8;
    }
}

void decode_row_pixels(const RasterLayout& layout, const RowPlanes& planes, const Ink& ink,
                       std::span<std::uint32_t> out)
{
    std::fill(out.begin(), out.end(), 0U);
    const std::size_t count = std::min(out.size(), row_pixel_count(layout, planes));
    const Form form = form_of(layout, planes.size());
    const std::size_t n = planes.size();
    for (std::size_t x = 0; x < count; ++x) {
        Rgb c;
        switch (form) {
        case Form::PlaneIndex: {
            const std::size_t bits = index_bits(layout, n);
            std::size_t index = 0;
            for (std::size_t k = 0; k < bits; ++k) index |= static_cast<std::size_t>(bit(planes[k], x)) << k;
            c = layout.simple_colour() == SimpleColour::Black ? (index ? Rgb{0, 0, 0} : Rgb{}) : layout.palette(index);
            break;
        }
        case Form::PixelIndex: {
            const auto bits = static_cast<std::size_t>(layout.bits_per_index());
            const std::size_t at = x * bits;
            const std::uint8_t byte = planes.back()[at / 8];
            const std::size_t shift = 8 - bits - at % 8;
            c = layout.palette((byte >> shift) & ((1U << bits) - 1));
            break;
        }
        case Form::RgbPlanes:
        case Form::CmyPlanes: {
            const int p0 = n > 0 ? bit(planes[0], x) : 0;
            const int p1 = n > 1 ? bit(planes[1], x) : 0;
            const int p2 = n > 2 ? bit(planes[2], x) : 0;
            c = form == Form::RgbPlanes ? inks(!p0, !p1, !p2) : inks(p0, p1, p2);
            break;
        }
        case Form::KcmyPlanes: {
            const int k = n > 0 ? bit(planes[0], x) : 0;
            c = k ? Rgb{0, 0, 0}
                  : inks(n > 1 ? bit(planes[1], x) : 0, n > 2 ? bit(planes[2], x) : 0, n > 3 ? bit(planes[3], x) : 0);
            break;
        }
        case Form::RgbPixels: {
            const std::uint8_t* p = planes.back().data() + 3 * x;
            c = layout.colour(p[0], p[1], p[2]);
            break;
        }
        }
        out[x] = word(c, ink);
    }
}

}  // namespace trv8::preview
