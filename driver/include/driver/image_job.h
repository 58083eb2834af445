#pragma once
// One shared image on its way to the plotter: its corners, the host request being filled band
// by band, and what receives the converted rows.

#include <cstdint>
#include <vector>

#include "driver/raster_row_encoder.h"
#include "host/image.h"
#include "host/rendition.h"

// The image's colour (its components as bytes).
inline HT_RGB32 image_color_of(const HT_Shared_Image& image) {
    auto c = [&](int i) { return static_cast<std::uint8_t>(image.image_color[i]); };
    return HT_RGB32::rgb(c(0), c(1), c(2));
}

// A transparent image marked as two-colour.
inline bool marked_two_color(const HT_Shared_Image& image) { return image.two_color_marker == 2 && image.transparent; }
// Such an image of kind 1 or 2, which is drawn as two-colour.
inline bool two_color_kind(const HT_Shared_Image& image) {
    return (image.kind == 1 || image.kind == 2) && marked_two_color(image);
}

// The rendition's clip contour as the request carries it; lives for the image.
struct Image_Clip_Points {
    std::vector<HT_DCI_Point> points;
    std::vector<std::int32_t> sizes;
};

struct Image_Job {
    const HT_Rendition& rendition;
    const HT_Shared_Image& image;
    HT_DCI_Point first, second;  // P1 and P2, plot coordinates
    HT_Image_Request request{};
    std::int32_t rows = 0;  // of the source rectangle
    Image_Clip_Points clip;

    bool clipped() const { return rendition.clip_contour() != nullptr; }
};

// Turns the rows of the bands into raster rows.
class Band_Rows {
public:
    virtual ~Band_Rows() = default;
    virtual void first_band(const HT_Image_Band&) {}
    // The raster row of a converted row of `pixels` pixels at the request's depth (null when
    // the band has none), made in `buffer` (room for the image's row buffer) where it must be
    // made. Any number of threads may ask at once, each with a buffer of its own.
    virtual Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t* buffer) const = 0;
};
