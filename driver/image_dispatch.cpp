// Which converter takes a shared image: by its quality, its kind and the colour system.
#include "driver/hpgl2_driver.h"
#include "driver/image_converters.h"
#include "driver/image_job.h"

// Sets the scaling state in m_raster, adjusts it for bitonal and clipped images, then builds the
// job and runs one converter on it. A quality of 0 draws nothing.
void HPGL2_Driver::image_dispatch(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                                  const HT_Shared_Image& image) {
    const int quality = image.bitonal ? m_quality_bitonal : m_quality_color;
    if (quality == 0) return;
    choose_image_scaling(quality, image);
    const bool clipped = rendition.clip_contour() != nullptr;
    if (image.bitonal) m_raster.image_palette = false;
    // Must follow choose_image_scaling, which writes the same fields. A clipped image keeps full
    // resolution and uses no palette of its own.
    if (clipped) {
        m_raster.step = 1;
        m_raster.image_palette = false;
        m_raster.expand_to_rgb = false;
    }
    m_raster.merge = image.transparent || clipped;

    Image_Job job{rendition, image, first, second, {}, 0, {}};
    const bool two_color = image.kind == 0 || two_color_kind(image);
    const int system = current_renderer_options().color_system();
    // Only colour system 1 reaches the true-colour converter; system 0 sends even two-colour
    // images to the indexed one.
    if (system == 1) {
        if (two_color)
            convert_two_color_image(*this, job);
        else if (m_raster.mode == 3)
            convert_true_color_image(*this, job);
        else
            convert_indexed_image(*this, job);
    } else {
        if (system == 2 && two_color)
            convert_two_color_image(*this, job);
        else
            convert_indexed_image(*this, job);
    }
}
