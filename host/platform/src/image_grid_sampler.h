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
    // The picture pixel under the centre of grid pixel (column, row), or null outside the
    // picture.
    const HT_RGB32* pixel(std::int32_t column, std::int32_t row) const;

private:
    const HT_Shared_Image& m_image;
    double m_map[2][3] = {};  // grid point -> picture point
    bool m_valid = false;
};
