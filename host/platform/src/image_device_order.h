#pragma once
// The order in which the image service delivers a shared image: device orientation. The rows
// and columns of a request count the image's source rectangle (x0, y0, x1, y1) the way the
// plotter lays it down: request row y0 is the rectangle's bottom grid row, the one laid first,
// and request column x0 its right grid column, where each row starts; the others follow up the
// grid and leftwards. Computed wide, so that a request outside the rectangle stays exact.

#include <cstdint>

#include "host/image.h"

class Image_Device_Order {
public:
    explicit Image_Device_Order(const HT_Shared_Image& image)
        : m_column_sum(std::int64_t{image.source_x0} + image.source_x1),
          m_row_sum(std::int64_t{image.source_y0} + image.source_y1) {}

    // The grid column of a request column and the grid row of a request row; the same turn
    // leads back from the grid to the request.
    std::int64_t grid_column(std::int64_t column) const { return m_column_sum - column; }
    std::int64_t grid_row(std::int64_t row) const { return m_row_sum - row; }

private:
    std::int64_t m_column_sum, m_row_sum;
};
