/*
 * Compares a drawing's extent with the printable area of the configured paper and warns when the
 * drawing goes past it. Both are compared in dots, the paper's millimetres being converted at the
 * device's resolution. It only warns; the drawing is left as it is, and the answer tells the
 * caller whether a warning was written.
 */
#include "window_check.h"

#include <cmath>

#include "drawing_resolution.h"
#include "host/ht_string.h"

namespace trv8::app {

namespace {

constexpr double millimetres_per_inch = 25.4;

// Rounds for the message only; the comparison uses the unrounded extent.
std::string dots(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

}  // namespace

bool warn_beyond_window(const input::Drawing& drawing, const HT_Std_Plotter_Definition& definition, std::ostream& err) {
    const input::Drawing_Extent extent = input::drawing_extent(drawing);
    const auto* config = definition.get_plotter_configuration();
    const auto* media = config ? config->get_media_configuration() : nullptr;
    // An empty drawing or a definition without media leaves nothing to compare, so there is no
    // warning.
    if (!extent.any || !media) return false;
    // The window as the driver sets it up: the printable area at the device's dots per inch.
    const input::Drawing_Resolution dpi = drawing_resolution(definition);
    const auto& area = media->printable_area;
    // The area holds its left and right edges in the first two entries and the other pair in the
    // last two. A width of 841 mm at 600 dpi gives 841 * 600 / 25.4 = 19866.1, rounded to 19866
    // dots.
    const double width = std::round((area[1] - area[0]) * dpi.x / millimetres_per_inch);
    const double height = std::round((area[3] - area[2]) * dpi.y / millimetres_per_inch);
    // Dots count from 0, so the far edge itself is already outside: in a window 19866 wide, 19865
    // fits and 19866 brings the warning.
    if (extent.x_min >= 0 && extent.y_min >= 0 && extent.x_max < width && extent.y_max < height) return false;
    err << "trv8plot: warning: " << drawing.source_name << " reaches from (" << dots(extent.x_min) << ", "
        << dots(extent.y_min) << ") to (" << dots(extent.x_max) << ", " << dots(extent.y_max)
        << ") dots, beyond the window of " << dots(width) << " x " << dots(height) << " dots ("
        << HT_Utf8(media->size_name) << " at " << dpi.x << " x " << dpi.y << " dpi); what lies outside is cut off\n";
    return true;
}

}  // namespace trv8::app
