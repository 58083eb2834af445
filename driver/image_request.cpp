// The host request for a shared image: rectangles, conversion and pixel format by the chosen
// mode, indices or colours, palette, step, transform and clip polygon.
#include <cstring>

#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"

namespace {

// Fills the job's request from the image, the rendition and the mode, step and palette flag
// already chosen in m_raster. The request borrows the palette and the clip arrays, so these must
// live until the last band is fetched. The band loop later overwrites the top and bottom of both
// rectangles for each band.
constexpr HT_RGB32 white = HT_RGB32::rgb(255, 255, 255);
constexpr HT_RGB32 transparent_key = HT_RGB32::rgb(255, 241, 250);

// A missing palette or a failed match gives `otherwise`.
int closest_or(const HT_Palette* palette, HT_RGB32 color, int otherwise) {
    const int index = palette ? palette->closest_match(color, false) : -1;
    return index < 0 ? otherwise : index;
}

// The rendition's clip contour for the request (its points are integers already).
void take_clip(const HT_Contour_Set_Data& contours, Image_Clip_Points& clip, HT_Image_Clip& request) {
    // Contours are laid end to end with their lengths beside them: contours of 4 and 3 points give
    // 7 points and sizes {4, 3}. The pointers are taken only after the last insertion, since
    // growing a vector can move its storage.
    for (const auto& contour : contours.contours()) {
        clip.points.insert(clip.points.end(), contour.begin(), contour.end());
        clip.sizes.push_back(static_cast<std::int32_t>(contour.size()));
    }
    request = {clip.points.data(), static_cast<std::int32_t>(clip.sizes.size()), clip.sizes.data()};
}

}  // namespace

std::int32_t HPGL2_Driver::prepare_image_request(Image_Job& job, const HT_Palette* palette) {
    const HT_Shared_Image& image = job.image;
    HT_Image_Request& r = job.request;
    r.source = r.destination = {image.source_x0, image.source_y0, image.source_x1, image.source_y1};
    r.image_colors = image.color_table.get();
    r.version = 3;
    r.image_options = image.conversion_options;
    // This value lasts only for the two-colour bit request; the other branches replace it with -1
    // or 0.
    r.transparent_index = image_transparent_index();
    r.palette = nullptr;
    r.deliver_palette = false;
    switch (m_raster.mode) {
        case 0:
            // The opposite case must match the test for four colours in convert_two_color_image,
            // which supplies the palette used there.
            if (image.transparent || !job.clipped()) {
                r.conversion = HT_IMAGE_TWO_COLOR;
                r.depth = HT_IMAGE_DEPTH_BITS;
                r.a.index = 0;
                r.key.index = 0;
            } else {
                r.conversion = HT_IMAGE_INDEXED;
                r.transparent_index = -1;
                r.palette = palette;
                r.depth = HT_IMAGE_DEPTH_TWO_INDEX;
                r.a.index = 1;
                r.b.index = 2;
            }
            break;
        case 3:
            r.conversion = HT_IMAGE_TRUE_COLOR;
            r.depth = HT_IMAGE_DEPTH_COLOR;
            r.transparent_index = 0;
            r.a.color = white;
            r.key.color = transparent_key;
            r.b.color = image_color_of(image);
            break;
        default:
            r.conversion = HT_IMAGE_INDEXED;
            r.transparent_index = -1;
            r.palette = palette;
            if (marked_two_color(image)) {
                r.depth = HT_IMAGE_DEPTH_TWO_INDEX;
                r.a.index = 1;
                r.b.index = 2;
            } else if (m_raster.image_palette) {
                r.depth = HT_IMAGE_DEPTH_INDEX;
                r.a.index = 1;
                r.b.index = 2;
                // Asks for the image's own palette with the band; Indexed_Rows::first_band loads
                // it and clears this flag.
                r.deliver_palette = true;
            } else {
                r.depth = HT_IMAGE_DEPTH_INDEX;
                // Without a palette the two indices fall back to 0 and 1, so they stay distinct.
                r.a.index = closest_or(palette, job.rendition.color(), 0);
                r.b.index = closest_or(palette, image_color_of(image), 1);
            }
            break;
    }
    r.step = m_raster.step;
    std::memcpy(r.transform, image.transform, sizeof r.transform);
    if (const HT_Contour_Set_Data* contours = job.rendition.clip_contour())
        take_clip(*contours, job.clip, r.clip);
    else
        r.clip = {};
    // The device point of grid pixel (0, 0): P1 is the top-left pixel in plot coordinates.
    r.origin = {current_renderer_options().window_extent().x_max - job.first.x, job.first.y, job.first.z};
    // Both end rows count, so source rows 10 to 19 give 10. The step is not applied, as the bands
    // are planned in source rows.
    return image.source_y1 - image.source_y0 + 1;
}
