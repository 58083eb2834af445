// The buffers of RTL row transfer, sized for the widest row of the image being sent.
#include "driver/raster_state.h"

#include <cstring>

bool Raster_Rows::reserve(std::size_t pixels) {
    if (pixels <= m_pixels && m_components.data()) return true;
    const std::size_t plane = dither::plane_bytes(pixels);
    const std::size_t widest = 3 * pixels;  // a contone colour row
    const bool ok = m_components.reserve(3 * pixels) && m_planes.reserve(3 * plane) && m_contone.reserve(widest) &&
                    m_packed.reserve(pack_bits_output_bytes(widest));
    if (!ok) {
        release();
        return false;
    }
    m_pixels = pixels;
    for (std::size_t j = 0; j < 3; ++j) {
        m_component_rows[j] = m_components.data() + j * pixels;
        m_plane_rows[j] = m_planes.data() + j * plane;
    }
    return true;
}

void Raster_Rows::release() {
    m_components.release();
    m_planes.release();
    m_contone.release();
    m_packed.release();
    m_pixels = 0;
    for (auto& row : m_component_rows) row = nullptr;
    for (auto& row : m_plane_rows) row = nullptr;
}

std::uint8_t* Row_Bytes::room(std::size_t count) {
    if (count > m_capacity - m_size) {
        const std::size_t capacity = m_size + count;  // rows of an image are alike: it settles at once
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (m_size > 0) std::memcpy(bigger.get(), m_data.get(), m_size);
        m_data = std::move(bigger);
        m_capacity = capacity;
    }
    return m_data.get() + m_size;
}
