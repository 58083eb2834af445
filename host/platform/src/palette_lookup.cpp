#include "palette_lookup.h"

#include <algorithm>
#include <mutex>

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

Palette_Lookup::Key Palette_Lookup::key_of(const HT_Palette& palette) {
    Key key{};
    for (int i = 0; i < HT_Palette::size; ++i) {
        const HT_Palette::Entry& e = palette.entry(i);
        if (e.use_count > 0) key[std::size_t(i)] = 1u << 24 | std::uint32_t(e.color.r) << 16 | std::uint32_t(e.color.g) << 8 | e.color.b;
    }
    return key;
}

std::shared_ptr<const Palette_Lookup> Palette_Lookup::of(const HT_Palette& palette) {
    constexpr std::size_t kept = 4;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const Palette_Lookup>> recent;  // the latest last
    const Key key = key_of(palette);
    std::lock_guard lock(mutex);
    for (auto it = recent.begin(); it != recent.end(); ++it)
        if ((*it)->m_key == key) {
            std::rotate(it, it + 1, recent.end());
            return recent.back();
        }
    if (recent.size() == kept) recent.erase(recent.begin());
    recent.push_back(std::make_shared<const Palette_Lookup>(palette));
    return recent.back();
}

namespace {

// The entries from `from` to `to` (in index order) that can be nearest to some colour of the cell of
// `span` levels a component from `low`, appended to `out` in the same order. Taken from the
// entries of an enclosing cell, they are the same as taken from the whole palette: an entry
// the enclosing cell leaves out is farther from this cell too than the enclosing cell's bound,
// and this cell's bound is no larger.
template <class Iterator, class Candidate>
void cell_candidates(Iterator from, Iterator to, const std::int32_t (&low)[3], std::int32_t span,
                     std::vector<Candidate>& out) {
    std::int32_t bound = INT32_MAX;  // no colour of the cell is farther than this from its nearest entry
    for (Iterator it = from; it != to; ++it) {
        const Candidate& c = *it;
        std::int32_t farthest = 0;
        for (int a = 0; a < 3; ++a) farthest += axis_distance((a == 0 ? c.r : a == 1 ? c.g : c.b), low[a], low[a] + span - 1).farthest;
        bound = std::min(bound, farthest);
    }
    for (Iterator it = from; it != to; ++it) {
        const Candidate& c = *it;
        std::int32_t nearest = 0;
        for (int a = 0; a < 3; ++a) nearest += axis_distance((a == 0 ? c.r : a == 1 ? c.g : c.b), low[a], low[a] + span - 1).nearest;
        if (nearest <= bound) out.push_back(c);
    }
}

}  // namespace

Palette_Lookup::Palette_Lookup(const HT_Palette& palette) : m_key(key_of(palette)) {
    std::vector<Candidate> in_use;
    for (int i = 0; i < HT_Palette::size; ++i) {
        const HT_Palette::Entry& e = palette.entry(i);
        if (e.use_count > 0) in_use.push_back({e.color.r, e.color.g, e.color.b, static_cast<std::int16_t>(i)});
    }
    // The lists of coarse cells first, 4 cells a side each, then every cell's from its coarse cell's.
    constexpr int span = 1 << cell_bits, coarse_span = 4 * span, coarse_per_axis = cells_per_axis / 4;
    std::vector<Candidate> coarse;
    std::vector<std::uint32_t> coarse_start;  // coarse cell c's entries are coarse[start[c], start[c + 1])
    for (int cell = 0; cell < coarse_per_axis * coarse_per_axis * coarse_per_axis; ++cell) {
        coarse_start.push_back(static_cast<std::uint32_t>(coarse.size()));
        cell_candidates(in_use.begin(), in_use.end(),
                        {cell / (coarse_per_axis * coarse_per_axis) * coarse_span,
                         cell / coarse_per_axis % coarse_per_axis * coarse_span, cell % coarse_per_axis * coarse_span},
                        coarse_span, coarse);
    }
    coarse_start.push_back(static_cast<std::uint32_t>(coarse.size()));
    m_cells.reserve(std::size_t(cells_per_axis) * cells_per_axis * cells_per_axis);
    std::vector<Candidate> list;
    for (int cell = 0; cell < cells_per_axis * cells_per_axis * cells_per_axis; ++cell) {
        const int r = cell / (cells_per_axis * cells_per_axis), g = cell / cells_per_axis % cells_per_axis,
                  b = cell % cells_per_axis;
        const int parent = (r / 4 * coarse_per_axis + g / 4) * coarse_per_axis + b / 4;
        list.clear();
        cell_candidates(coarse.begin() + coarse_start[std::size_t(parent)],
                        coarse.begin() + coarse_start[std::size_t(parent) + 1], {r * span, g * span, b * span}, span,
                        list);
        if (list.size() == 1) {
            m_cells.push_back(single | static_cast<std::uint32_t>(list.front().index));
            continue;
        }
        m_cells.push_back(static_cast<std::uint32_t>(m_candidates.size()));
        m_candidates.insert(m_candidates.end(), list.begin(), list.end());
        m_candidates.push_back({0, 0, 0, -1});
    }
    m_candidates.shrink_to_fit();
}
