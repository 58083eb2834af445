/*
 * Prepares renditions and polylines for the renderer's own polyline action, and reads the window
 * the renderer works in.
 */
#include "handing_back.h"

#include "host/line_patterns.h"

HT_Rendition simplified(const HT_Rendition& rendition) {
    HT_Rendition out = rendition;
    HT_Rendition_Attributes& attributes = out.modify();
    attributes.clip.reset();
    attributes.line_pattern = HT_Heidi_Globals::solid_line_pattern;
    attributes.adaptive_pattern = false;
    return out;
}

void hand_back_lines(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const Plane_Paths& lines) {
    for (const Plane_Path& line : lines) {
        if (line.empty()) continue;
        std::vector<HT_DCI_Point> points = dci_points(line);
        // Counts the converted points, since that is the number the action is given.
        if (points.size() == 1) points.push_back(points.front());
        renderer.draw<HT_ACTION_DCI_POLYLINE>(rendition, static_cast<int>(points.size()), points.data());
    }
}

std::optional<HT_Int_Rectangle> renderer_window(const HT_Renderer_Data& renderer) {
    const HT_Renderer_Options& options = renderer.current_renderer_options();
    // Zero or negative in either direction counts as no window, so callers must test the result
    // before using the extent.
    if (options.window_width() <= 0 || options.window_height() <= 0) return std::nullopt;
    return options.window_extent();
}
