#include "palette_lookup.h"

namespace {
constexpr std::uint32_t filled = 1u << 24;
constexpr std::size_t slot_count = 1u << 16;
}  // namespace

Palette_Lookup::Palette_Lookup(const HT_Palette& palette) : m_palette(palette), m_slots(slot_count) {}

int Palette_Lookup::index(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t color = filled | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    Slot& slot = m_slots[(color * 2654435761u >> 16) & (slot_count - 1)];
    if (slot.color != color) slot = {color, m_palette.closest_match(HT_RGB32::rgb(red, green, blue), false)};
    return slot.index;
}
