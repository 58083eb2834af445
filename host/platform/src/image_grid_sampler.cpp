/*
 * Builds the matrix that takes a grid point back to a picture point, by inverting the request's
 * transform and then scaling from the fitted size to picture pixels. On an early return valid()
 * stays false and the map stays zero.
 */
#include "image_grid_sampler.h"

#include <cmath>

Image_Grid_Sampler::Image_Grid_Sampler(const HT_Shared_Image& image, const double (&t)[3][3]) : m_image(image) {
    const std::size_t pixels = static_cast<std::size_t>(image.pixel_width > 0 ? image.pixel_width : 0) *
                               static_cast<std::size_t>(image.pixel_height > 0 ? image.pixel_height : 0);
    if (image.width <= 0 || image.height <= 0 || pixels == 0) return;
    // The pixel count matters only without a picture source, since rows are then read straight
    // from image.pixels.
    if (!image.picture_source && image.pixels.size() < pixels) return;
    // The inverse of the affine part of the transform: grid point -> fitted point.
    const double det = t[0][0] * t[1][1] - t[0][1] * t[1][0];
    if (!std::isfinite(det) || det == 0) return;
    const double inv[2][3] = {
        {t[1][1] / det, -t[0][1] / det, (t[0][1] * t[1][2] - t[1][1] * t[0][2]) / det},
        {-t[1][0] / det, t[0][0] / det, (t[1][0] * t[0][2] - t[0][0] * t[1][2]) / det},
    };
    // Then fitted point -> picture point.
    const double fit[2] = {static_cast<double>(image.pixel_width) / image.width,
                           static_cast<double>(image.pixel_height) / image.height};
    // Scales grid units to picture pixels: a picture 100 wide fitted to 200 gives 0.5.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) m_map[r][c] = inv[r][c] * fit[r];
    m_valid = true;
}
