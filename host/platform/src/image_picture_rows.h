#pragma once
// The rows of a shared image's picture, wherever they are: in the image's pixels, or read from
// its picture source into a few row buffers (one row slot for each of `slots` rows, chosen by the
// row number, so that a rotated picture walked along a grid row rereads little).

#include <cstdint>
#include <vector>

#include "host/image.h"

class Image_Picture_Rows {
public:
    Image_Picture_Rows(const HT_Shared_Image& image, std::size_t slots);
    // Row y of the picture (0 <= y < pixel_height), or null when its source cannot give it
    // (failed() then answers true).
    const HT_RGB32* row(std::int32_t y);
    bool failed() const { return m_failed; }

private:
    const HT_Shared_Image& m_image;
    std::vector<HT_RGB32> m_buffers;  // the slots' rows, one after another
    std::vector<std::int32_t> m_held;  // the row in each slot, -1 for none
    bool m_failed = false;
};
