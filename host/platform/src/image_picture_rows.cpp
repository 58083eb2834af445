/*
 * Hands out picture rows, either directly from the image's pixels or through a small cache where
 * row y may only occupy slot y % slots. With 64 slots, row 70 replaces row 6, and a pointer to row
 * 6 then shows other pixels.
 */
#include "image_picture_rows.h"

Image_Picture_Rows::Image_Picture_Rows(const HT_Shared_Image& image, std::size_t slots) : m_image(image) {
    if (!image.picture_source) return;
    m_buffers.resize(slots * static_cast<std::size_t>(image.pixel_width));
    m_held.assign(slots, -1);
}

const HT_RGB32* Image_Picture_Rows::row(std::int32_t y) {
    const auto width = static_cast<std::size_t>(m_image.pixel_width);
    if (!m_image.picture_source) return m_image.pixels.data() + static_cast<std::size_t>(y) * width;
    const std::size_t slot = static_cast<std::size_t>(y) % m_held.size();
    HT_RGB32* buffer = m_buffers.data() + slot * width;
    if (m_held[slot] != y) {
        // Unmarked first, because a failed read may leave the buffer partly overwritten.
        m_held[slot] = -1;
        if (!m_image.picture_source->read_row(y, buffer)) {
            m_failed = true;
            return nullptr;
        }
        m_held[slot] = y;
    }
    return buffer;
}
