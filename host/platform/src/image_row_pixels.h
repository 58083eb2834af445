#pragma once
// The picture pixel of every taken column of a band's rows: through a table of columns when the
// transform keeps rows and columns apart, else pixel by pixel. Rows and columns are the
// request's, turned to the grid in device order.

#include <cstdint>
#include <vector>

#include "host/image.h"
#include "image_device_order.h"
#include "image_grid_sampler.h"
#include "image_picture_rows.h"

// The grid column of each taken pixel of a band's rows and, when the transform keeps rows and
// columns apart, the picture column under it: worked out once a band and read by every thread
// that converts its rows.
class Row_Columns {
public:
    Row_Columns(const HT_Shared_Image& image, const HT_Image_Request& r, const Image_Grid_Sampler& sampler,
                const HT_Image_Band& band);
    // The grid column under the row's pixel x.
    std::int64_t grid_column(std::int32_t x) const {
        return m_order.grid_column(std::int64_t{m_x0} + std::int64_t{x} * m_step);
    }
    // True when picture_column answers; else each pixel is sampled on its own.
    bool tabled() const { return !m_columns.empty(); }
    // The picture column under each pixel, -1 for none; null unless tabled().
    const std::int32_t* picture_columns() const { return tabled() ? m_columns.data() : nullptr; }

private:
    const Image_Device_Order m_order;
    std::int32_t m_x0, m_step;
    std::vector<std::int32_t> m_columns;
};

class Row_Pixels {
public:
    Row_Pixels(const HT_Shared_Image& image, const Image_Grid_Sampler& sampler, const Row_Columns& columns);
    // The grid column under the row's pixel x.
    std::int64_t grid_column(std::int32_t x) const { return m_columns.grid_column(x); }
    // Starts request row `row`; answers its grid row.
    std::int64_t start(std::int32_t row);
    const HT_RGB32* pixel(std::int32_t x) {
        if (!m_table) return unaligned_pixel(x);
        const std::int32_t column = m_table[x];
        return m_line && column >= 0 ? m_line + column : nullptr;
    }
    // True when a row of the picture could not be read.
    bool failed() const { return m_rows.failed(); }

private:
    const HT_RGB32* unaligned_pixel(std::int32_t x);

    const Image_Device_Order m_order;
    const Image_Grid_Sampler& m_sampler;
    const Row_Columns& m_columns;
    const std::int32_t* const m_table;  // the columns' picture columns, read for every pixel
    Image_Picture_Rows m_rows;
    std::int64_t m_row = 0;
    const HT_RGB32* m_line = nullptr;
};
