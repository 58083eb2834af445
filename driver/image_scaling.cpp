// The downsampling step and conversion mode of a shared image, by its quality value, the raster
// detail and the colour system.
#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"

namespace {

constexpr std::int32_t rtl_scaling_bit = 0x40;

// 0: detail up to 32, 1: 33 to 65, 2: above 65.
int detail_band(std::int32_t detail) { return detail <= 32 ? 0 : detail <= 65 ? 1 : 2; }

// Step by quality 1 to 5 and detail band (quality 6 always keeps every row).
constexpr double steps[5][3] = {{11, 10, 9}, {9, 8, 7}, {7, 6, 5}, {5, 4, 3}, {3, 2, 1}};

struct Choice {
    bool palette, expand;
};

// Mode 1 choices by quality 1 to 5 and detail band, in colour system 0 and in the others.
constexpr Choice system_0[5][3] = {
    {{false, false}, {false, false}, {false, false}}, {{false, false}, {false, false}, {false, false}},
    {{false, false}, {false, false}, {false, false}}, {{true, false}, {true, false}, {false, false}},
    {{true, false}, {true, false}, {false, true}},
};
constexpr Choice other_systems[5][3] = {
    {{false, false}, {false, false}, {false, false}}, {{true, false}, {false, false}, {false, false}},
    {{true, true}, {true, false}, {false, false}},    {{false, false}, {true, true}, {true, false}},
    {{false, false}, {true, true}, {true, true}},
};

}  // namespace

void HPGL2_Driver::choose_image_scaling(int quality, const HT_Shared_Image& image) {
    m_raster.expand_to_rgb = false;
    if (quality < 1 || quality > 6) return;
    const int band = detail_band(m_raster_detail);
    const bool scaling = (m_settings.optional_rtl_cmds & rtl_scaling_bit) != 0;
    m_raster.step = quality == 6 || !scaling ? 1 : steps[quality - 1][band];

    const int system = current_renderer_options().color_system();
    const std::int32_t kind = image.kind;
    if (quality == 6) {
        m_raster.image_palette = true;
        m_raster.mode = kind == 0 ? 0 : system == 0 ? 1 : system == 2 ? 0 : two_color_kind(image) ? 1 : 3;
        return;
    }
    if (kind == 0 || system == 2) {
        m_raster.mode = 0;
        m_raster.expand_to_rgb = quality == 5 && band == 2;
        return;
    }
    m_raster.mode = 1;
    // The lowest detail at qualities 4 and 5 outside colour system 0 takes true colour, unless
    // the image is a transparent two-colour one.
    if (system != 0 && quality >= 4 && band == 0) {
        m_raster.mode = marked_two_color(image) ? 1 : 3;
        m_raster.image_palette = false;
        return;
    }
    const Choice choice = (system == 0 ? system_0 : other_systems)[quality - 1][band];
    m_raster.image_palette = choice.palette;
    m_raster.expand_to_rgb = choice.expand;
}
