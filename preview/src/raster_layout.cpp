/*
 * Keeps the state that says how raster bytes become colours, including the reference range and a
 * 256-entry palette. configure and set_simple_colour each override the other's choice and restore
 * the default palette, so palette entries must be assigned after them. assign converts an entry
 * through colour at once, with the range and colour space then in force. push and pop save and
 * restore the whole state.
 */
#include "raster_layout.h"

#include <algorithm>
#include <cmath>

#include "default_colours.h"

namespace trv8::preview {

namespace {

constexpr std::size_t kShortForm = 6;
constexpr std::size_t kLongForm = 18;
constexpr std::size_t kMaxPushedPalettes = 16;

// Reads a signed big-endian 16-bit number, so bytes FF FE give -2; the caller ensures that at + 1
// lies inside the data.
double reference(std::span<const std::uint8_t> d, std::size_t at)
{
    return static_cast<std::int16_t>((d[at] << 8) | d[at + 1]);
}

}  // namespace

RasterLayout::RasterLayout()
{
    reset();
}

void RasterLayout::reset()
{
    chosen_ = false;
    simple_ = SimpleColour::None;
    encoding_ = PixelEncoding::IndexedByPlane;
    bits_per_index_ = 1;
    cmy_ = false;
    black_ = {0, 0, 0};
    white_ = {255, 255, 255};
    reset_palette();
    stack_.clear();
}

void RasterLayout::reset_palette()
{
    for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = default_colour(static_cast<long>(i));
}

RasterLayout::Outcome RasterLayout::configure(std::span<const std::uint8_t> d)
{
    // Refused before anything changes, so the earlier layout stays in force; the test on d[1] also
    // keeps the cast below within the enum.
    if (d.size() < kShortForm || d[1] > 3) return Outcome::Unusable;
    Outcome outcome = Outcome::Known;
    chosen_ = true;
    simple_ = SimpleColour::None;
    // Colour spaces other than RGB and CMY are read as RGB.
    cmy_ = d[0] == 1;
    if (d[0] > 1) outcome = Outcome::Approximated;
    encoding_ = static_cast<PixelEncoding>(d[1]);
    // A bits-per-index value past 8 means one byte an index.
    bits_per_index_ = std::clamp<int>(d[2], 1, 8);
    if (encoding_ == PixelEncoding::DirectByPixel && (d[3] != 8 || d[4] != 8 || d[5] != 8))
        outcome = Outcome::Approximated;
    black_ = {0, 0, 0};
    white_ = {255, 255, 255};
    // Bytes 6 to 11 hold the white references and 12 to 17 the black ones; shorter data keeps the
    // range 0 to 255.
    if (d.size() >= kLongForm) {
        for (std::size_t k = 0; k < 3; ++k) {
            white_[k] = reference(d, 6 + 2 * k);
            black_[k] = reference(d, 12 + 2 * k);
        }
    }
    reset_palette();
    return outcome;
}

bool RasterLayout::set_simple_colour(long mode)
{
    switch (mode) {
    case 1: simple_ = SimpleColour::Black; break;
    case 3: simple_ = SimpleColour::Rgb; break;
    case -3: simple_ = SimpleColour::Cmy; break;
    case -4: simple_ = SimpleColour::Kcmy; break;
    default: return false;
    }
    chosen_ = true;
    cmy_ = false;
    black_ = {0, 0, 0};
    white_ = {255, 255, 255};
    reset_palette();
    return true;
}

Rgb RasterLayout::colour(double first, double second, double third) const
{
    const double v[3] = {first, second, third};
    std::uint8_t c[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const double span = white_[k] - black_[k];
        // With black 0 and white 255, a component of 128 stays 128, or becomes 127 in CMY. A white
        // reference below the black one also works, as both differences change sign.
        double t = span == 0 ? 0 : (v[k] - black_[k]) / span;
        t = std::clamp(t, 0.0, 1.0);
        if (cmy_) t = 1 - t;  // CMY components count ink, not light
        c[k] = static_cast<std::uint8_t>(std::lround(t * 255));
    }
    return {c[0], c[1], c[2]};
}

void RasterLayout::assign(const decoder::PaletteEntry& e)
{
    if (e.index < 0 || e.index > 255) return;
    palette_[static_cast<std::size_t>(e.index)] =
        colour(static_cast<double>(e.a), static_cast<double>(e.b), static_cast<double>(e.c));
}

void RasterLayout::push()
{
    if (stack_.size() >= kMaxPushedPalettes) return;
    stack_.push_back({chosen_, simple_, encoding_, bits_per_index_, cmy_, black_, white_, palette_});
}

void RasterLayout::pop()
{
    if (stack_.empty()) return;
    // s refers into the stack, so the entry is removed only after its last field is copied.
    const Saved& s = stack_.back();
    chosen_ = s.chosen;
    simple_ = s.simple;
    encoding_ = s.encoding;
    bits_per_index_ = s.bits_per_index;
    cmy_ = s.cmy;
    black_ = s.black;
    white_ = s.white;
    palette_ = s.palette;
    stack_.pop_back();
}

}  // namespace trv8::preview
