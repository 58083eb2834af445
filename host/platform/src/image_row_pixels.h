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

class Row_Pixels {
public:
    Row_Pixels(const HT_Shared_Image& image, const HT_Image_Request& r, const Image_Grid_Sampler& sampler,
               const HT_Image_Band& band);
    // The grid column under the row's pixel x.
    std::int64_t grid_column(std::int32_t x) const {
        return m_order.grid_column(std::int64_t{m_x0} + std::int64_t{x} * m_step);
    }
    // Starts request row `row`; answers its grid row.
    std::int64_t start(std::int32_t row);
    const HT_RGB32* pixel(std::int32_t x) {
        if (m_columns.empty()) return unaligned_pixel(x);
        const std::int32_t column = m_columns[static_cast<std::size_t>(x)];
        return m_line && column >= 0 ? m_line + column : nullptr;
    }
    // True when a row of the picture could not be read.
    bool failed() const { return m_rows.failed(); }

private:
    const HT_RGB32* unaligned_pixel(std::int32_t x);

    const Image_Device_Order m_order;
    const Image_Grid_Sampler& m_sampler;
    Image_Picture_Rows m_rows;
    std::int32_t m_x0, m_step;
    std::vector<std::int32_t> m_columns;
    std::int64_t m_row = 0;
    const HT_RGB32* m_line = nullptr;
};
