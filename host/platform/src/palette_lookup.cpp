#include "palette_lookup.h"

#include <algorithm>

namespace {

// Squared distance from a component value to the nearest and to the farthest level of a cell.
struct Axis_Distance {
    std::int32_t nearest, farthest;
};
Axis_Distance axis_distance(std::int32_t value, std::int32_t low, std::int32_t high) {
    const std::int32_t below = value < low ? low - value : 0, above = value > high ? value - high : 0;
    const std::int32_t near = below + above, far = std::max(value - low, high - value);
    return {near * near, far * far};
}

}  // namespace

Palette_Lookup::Palette_Lookup(const HT_Palette& palette) {
    std::vector<Candidate> in_use;
    for (int i = 0; i < HT_Palette::size; ++i) {
        const HT_Palette::Entry& e = palette.entry(i);
        if (e.use_count > 0) in_use.push_back({e.color.r, e.color.g, e.color.b, static_cast<std::int16_t>(i)});
    }
    constexpr int cells = cells_per_axis * cells_per_axis * cells_per_axis, span = 1 << cell_bits;
    m_cell_start.reserve(cells + 1);
    std::vector<std::int32_t> nearest(in_use.size());
    for (int cell = 0; cell < cells; ++cell) {
        m_cell_start.push_back(static_cast<std::uint32_t>(m_candidates.size()));
        const std::int32_t low[3] = {cell / (cells_per_axis * cells_per_axis) * span,
                                     cell / cells_per_axis % cells_per_axis * span, cell % cells_per_axis * span};
        std::int32_t bound = INT32_MAX;  // no colour of the cell is farther than this from its nearest entry
        for (std::size_t e = 0; e < in_use.size(); ++e) {
            const Candidate& c = in_use[e];
            const Axis_Distance d[3] = {axis_distance(c.r, low[0], low[0] + span - 1),
                                        axis_distance(c.g, low[1], low[1] + span - 1),
                                        axis_distance(c.b, low[2], low[2] + span - 1)};
            nearest[e] = d[0].nearest + d[1].nearest + d[2].nearest;
            bound = std::min(bound, d[0].farthest + d[1].farthest + d[2].farthest);
        }
        for (std::size_t e = 0; e < in_use.size(); ++e)
            if (nearest[e] <= bound) m_candidates.push_back(in_use[e]);
    }
    m_cell_start.push_back(static_cast<std::uint32_t>(m_candidates.size()));
}
