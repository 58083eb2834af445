#include <algorithm>

#include "description/hpgl2_plotter_definition.h"

namespace {

constexpr int monochrome_kind = 3;  // entries of this kind say nothing about colour

// A colour device has an entry of another kind with a count above 0.
bool is_color_device(const HT_ResColorMem_Capabilities& rcm) {
    return std::any_of(rcm.entries().begin(), rcm.entries().end(), [](const HT_ResColorMem_Entry& entry) {
        return entry.kind_code != monochrome_kind && entry.count > 0;
    });
}

}  // namespace

bool HT_HPGL2_Plotter_Definition::get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const {
    if (!palette) return false;
    HT_Std_Plotter_Capabilities* caps = get_plotter_capabilities();
    HT_ResColorMem_Capabilities* rcm = caps ? caps->get_res_color_mem_capabilities() : nullptr;
    if (!rcm) return false;
    // Palettes here are plain counted objects: there is no shared copy to split off first.
    if (is_color_device(*rcm)) {
        palette->set_entry(0, HT_RGB32::rgb(0, 255, 255));
        palette->set_entry(1, HT_RGB32::rgb(255, 0, 255));
        palette->set_entry(2, HT_RGB32::rgb(255, 255, 0));
        palette->set_entry(3, HT_RGB32::rgb(0, 0, 0));
    } else {
        palette->set_entry(0, HT_RGB32::rgb(0, 0, 0));
    }
    return true;
}
