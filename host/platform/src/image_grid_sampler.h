#pragma once
// Which picture pixel lands on a grid pixel of a shared image: the picture fitted onto the
// width x height grid, then moved by the image's transform (as the request carries it).

#include <cstdint>

#include "host/image.h"

class Image_Grid_Sampler {
public:
    Image_Grid_Sampler(const HT_Shared_Image& image, const double (&transform)[3][3]);

    // False when the transform cannot be inverted or the grid or picture is empty.
    bool valid() const { return m_valid; }
    // The picture pixel under the centre of grid pixel (column, row): false outside the
    // picture.
    bool picture_point(std::int64_t column, std::int64_t row, std::int32_t& x, std::int32_t& y) const {
        const double gx = static_cast<double>(column) + 0.5, gy = static_cast<double>(row) + 0.5;
        const double px = m_map[0][0] * gx + m_map[0][1] * gy + m_map[0][2];
        const double py = m_map[1][0] * gx + m_map[1][1] * gy + m_map[1][2];
        if (!(px >= 0 && px < m_image.pixel_width && py >= 0 && py < m_image.pixel_height)) return false;
        x = static_cast<std::int32_t>(px), y = static_cast<std::int32_t>(py);
        return true;
    }

    // Without rotation or shear a picture column depends on the grid column alone, and a
    // picture row on the grid row: -1 when outside the picture.
    bool axis_aligned() const { return m_map[0][1] == 0 && m_map[1][0] == 0; }
    std::int32_t picture_column(std::int64_t column) const {
        return inside(m_map[0][0] * (static_cast<double>(column) + 0.5) + m_map[0][2], m_image.pixel_width);
    }
    std::int32_t picture_row(std::int64_t row) const {
        return inside(m_map[1][1] * (static_cast<double>(row) + 0.5) + m_map[1][2], m_image.pixel_height);
    }

private:
    static std::int32_t inside(double v, std::int32_t size) {
        return v >= 0 && v < size ? static_cast<std::int32_t>(v) : -1;
    }
    const HT_Shared_Image& m_image;
    double m_map[2][3] = {};  // grid point -> picture point
    bool m_valid = false;
};
