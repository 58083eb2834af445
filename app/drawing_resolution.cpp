#include "drawing_resolution.h"

#include <cstdint>

namespace trv8::app {

namespace {

constexpr double plotter_units_per_inch = 1016;
constexpr int pen_slots = 16;  // the slots the driver asks the pen capabilities about

}  // namespace

input::Drawing_Resolution drawing_resolution(const HT_Std_Plotter_Definition& definition) {
    const auto* caps = definition.get_plotter_capabilities();
    const auto* pens = caps ? caps->get_phys_pen_capabilities() : nullptr;
    const auto* config = definition.get_plotter_configuration();
    const auto* rcm = config ? config->get_res_color_mem_configuration() : nullptr;
    if ((pens && pens->pen_count(pen_slots) > 0) || !rcm) return {plotter_units_per_inch, plotter_units_per_inch};
    // The driver takes whole dots per inch.
    return {double(static_cast<std::int32_t>(rcm->current.resolution[0])),
            double(static_cast<std::int32_t>(rcm->current.resolution[1]))};
}

}  // namespace trv8::app
