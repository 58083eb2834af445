/*
 * Finds the picture pixel under each taken pixel of a band's rows; Row_Columns is built first and
 * must outlive each Row_Pixels, which keeps a reference and a pointer into its table.
 */
#include "image_row_pixels.h"

namespace {
// Rows a rotated picture keeps read while a grid row crosses them.
constexpr std::size_t unaligned_row_slots = 64;
}  // namespace

Row_Columns::Row_Columns(const HT_Shared_Image& image, const HT_Image_Request& r, const Image_Grid_Sampler& sampler,
                         const HT_Image_Band& band)
    : m_order(image), m_x0(r.source.x0), m_step(band.step) {
    if (!sampler.axis_aligned()) return;
    m_columns.resize(static_cast<std::size_t>(band.row_pixels));
    // With source columns 0 to 9, x0 0 and step 2, pixels 0, 1 and 2 look under grid columns 9, 7
    // and 5.
    for (std::int32_t x = 0; x < band.row_pixels; ++x)
        m_columns[static_cast<std::size_t>(x)] = sampler.picture_column(grid_column(x));
}

Row_Pixels::Row_Pixels(const HT_Shared_Image& image, const Image_Grid_Sampler& sampler, const Row_Columns& columns)
    : m_order(image),
      m_sampler(sampler),
      m_columns(columns),
      m_table(columns.picture_columns()),
      m_rows(image, sampler.axis_aligned() ? 1 : unaligned_row_slots) {}

std::int64_t Row_Pixels::start(std::int32_t row) {
    m_row = m_order.grid_row(row);
    if (!m_table) return m_row;
    const std::int32_t y = m_sampler.picture_row(m_row);
    // A null line, outside the picture or unreadable, makes pixel() answer null for the whole row.
    m_line = y < 0 ? nullptr : m_rows.row(y);
    return m_row;
}

const HT_RGB32* Row_Pixels::unaligned_pixel(std::int32_t x) {
    std::int32_t px = 0, py = 0;
    if (!m_sampler.picture_point(m_columns.grid_column(x), m_row, px, py)) return nullptr;
    const HT_RGB32* line = m_rows.row(py);
    return line ? line + px : nullptr;
}
