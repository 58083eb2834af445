#pragma once
// Shared images for driver tests: pictures made pixel by pixel, a conversion service that
// records the bands asked for and can fail one, and drawing through the action table.

#include <functional>
#include <vector>

#include "raster_fixture.h"
#include "host/rendition.h"

namespace trv8::test {

// A shared image whose grid is its picture, width x height.
inline HT_Smart_Pointer<HT_Shared_Image> picture(std::int32_t width, std::int32_t height,
                                                 const std::function<HT_RGB32(std::int32_t, std::int32_t)>& pixel) {
    auto image = HT_Make<HT_Shared_Image>();
    image->width = image->pixel_width = width;
    image->height = image->pixel_height = height;
    image->source_x1 = width - 1;
    image->source_y1 = height - 1;
    image->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                pixel(x, y);
    return image;
}

// The picture pixel the host's service delivers as pixel `column` of row `row` of an image made
// by `picture`: it delivers the source rectangle in device order, bottom row first and each row
// from its right end.
inline HT_RGB32 delivered(const HT_Shared_Image& image, std::int32_t column, std::int32_t row) {
    const std::int32_t x = image.width - 1 - column, y = image.height - 1 - row;
    return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)];
}

// The host's service, recording each band's rows and failing the band numbered `fail_at`
// (counting from 1): `missing` answers no band at all, otherwise a failed one.
struct Recording_Service {
    struct Rows {
        std::int32_t top, bottom;
        double scale_x, scale_y;  // of the request's transform
    };
    std::vector<Rows> bands;
    int fail_at = 0;
    bool missing = false;
    int released = 0;
    HT_Image_Band failure{true, 7};

    void attach(HT_Shared_Image& image) {
        image.fetch_band = &fetch;
        image.release_band = &release;
        image.service_data = this;
    }
    static const HT_Image_Band* fetch(const HT_Shared_Image& image, const HT_Image_Request& r, void* data) {
        auto& self = *static_cast<Recording_Service*>(data);
        self.bands.push_back({r.source.top, r.source.bottom, r.transform[0][0], r.transform[1][1]});
        if (static_cast<int>(self.bands.size()) == self.fail_at) return self.missing ? nullptr : &self.failure;
        return HT_Convert_Image_Band(image, r, nullptr);
    }
    static void release(const HT_Shared_Image& image, const HT_Image_Band* band, void* data) {
        auto& self = *static_cast<Recording_Service*>(data);
        ++self.released;
        if (band != &self.failure) HT_Release_Image_Band(image, band, nullptr);
    }
};

class Image_Test : public Raster_Test {
protected:
    // Where images go: the top-left pixel in device coordinates.
    static constexpr HT_DCI_Point at{100, 4000, 0};

    void draw(const HT_Shared_Image& image, const HT_Rendition* rendition = nullptr, HT_DCI_Point position = at) {
        HT_Rendition plain(driver);
        driver->draw<HT_ACTION_DCI_IMAGE>(rendition ? *rendition : plain, position, image);
    }
    HT_Rendition clipped_to(std::vector<HT_DCI_Point> contour) {
        HT_Rendition r(driver);
        r.modify().clip = HT_Make<HT_Contour_Set_Data>(std::vector<HT_Contour_Set_Data::Contour>{std::move(contour)});
        return r;
    }
};

}  // namespace trv8::test
