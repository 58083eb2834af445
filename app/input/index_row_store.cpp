/*
 * Keeps 8-bit rows either in one vector or in a spool; the constructor decides once, and whether
 * `m_spool` is set steers every later call. Spooled rows pass through `m_words`, a single shared
 * buffer, so calls must not overlap. Rows are appended first, then may be reread or rewritten, and
 * take_values comes last.
 */
#include "index_row_store.h"

#include <cstring>

namespace trv8::input {

namespace {

constexpr std::size_t values_per_word = sizeof(HT_RGB32);

// Rounds up: a row of 10 values needs 3 words, whose last 2 bytes are padding.
std::size_t words_for(std::size_t values) { return (values + values_per_word - 1) / values_per_word; }

}  // namespace

Index_Row_Store::Index_Row_Store(std::uint32_t width, std::uint32_t height, std::uint64_t held_pixels)
    : m_width(width) {
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels <= held_pixels) {
        m_values.reserve(static_cast<std::size_t>(pixels));
        return;
    }
    m_words.assign(words_for(m_width), HT_RGB32{0, 0, 0, 0});
    // The spool's width is counted in words, not in values.
    m_spool = std::make_unique<HT_Picture_Spool>(static_cast<std::int32_t>(m_words.size()));
}

bool Index_Row_Store::append_row(const std::uint8_t* row) {
    if (!m_spool) {
        m_values.insert(m_values.end(), row, row + m_width);
        return true;
    }
    // Only `m_width` bytes are copied, as `row` need not reach to the end of the last word.
    std::memcpy(m_words.data(), row, m_width);
    return m_spool->append_row(m_words.data());
}

bool Index_Row_Store::read_row(std::uint32_t y, std::uint8_t* row) {
    if (!m_spool) {
        // With 3 rows of 10 values held, row 2 ends at 30 and passes; row 3 would end at 40 and is
        // refused.
        if ((std::size_t{y} + 1) * m_width > m_values.size()) return false;
        std::memcpy(row, m_values.data() + std::size_t{y} * m_width, m_width);
        return true;
    }
    if (!m_spool->read_row(static_cast<std::int32_t>(y), m_words.data())) return false;
    std::memcpy(row, m_words.data(), m_width);
    return true;
}

bool Index_Row_Store::write_row(std::uint32_t y, const std::uint8_t* row) {
    if (!m_spool) {
        if ((std::size_t{y} + 1) * m_width > m_values.size()) return false;
        std::memcpy(m_values.data() + std::size_t{y} * m_width, row, m_width);
        return true;
    }
    std::memcpy(m_words.data(), row, m_width);
    return m_spool->write_row(static_cast<std::int32_t>(y), m_words.data());
}

bool Index_Row_Store::take_values(std::vector<std::uint8_t>& values) {
    if (!m_spool) {
        // Moved, not copied, so the store must not be read afterwards.
        values = std::move(m_values);
        return true;
    }
    const auto rows = static_cast<std::uint32_t>(m_spool->rows());
    values.assign(m_width * rows, 0);
    // If a row fails, `values` keeps its full size, with zeros from that row on.
    for (std::uint32_t y = 0; y < rows; ++y)
        if (!read_row(y, values.data() + std::size_t{y} * m_width)) return false;
    return true;
}

}  // namespace trv8::input
