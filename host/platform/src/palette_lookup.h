#pragma once
// Palette indices for many pixels in constant time: the colour space is cut into cells, and
// each cell lists, in index order, the entries that can be nearest to some colour in it (an
// entry farther from the whole cell than another entry's farthest corner never is). A colour
// is matched against its cell's few entries only, with the palette's own rule (the smallest
// distance, the lowest index among equals), so the index is exactly HT_Palette::closest_match's.
// The lists are made once, when the lookup is made, and only read afterwards, so one lookup
// may serve any number of threads; `of` keeps the lookups of the last few palettes, so that the
// bands of a job share one.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/palette.h"

class Palette_Lookup {
public:
    explicit Palette_Lookup(const HT_Palette& palette);
    // The lookup of a palette with these entries in use, made now or kept from before.
    static std::shared_ptr<const Palette_Lookup> of(const HT_Palette& palette);
    // The entry closest to the colour, or -1 when no entry is in use.
    int index(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        const std::uint32_t cell = m_cells[cell_of(red, green, blue)];
        if (cell & single) return static_cast<int>(cell & 0xFF);
        int best = -1;
        std::int32_t best_distance = INT32_MAX;
        for (const Candidate* c = m_candidates.data() + cell; c->index >= 0; ++c) {
            const std::int32_t dr = c->r - red, dg = c->g - green, db = c->b - blue;
            const std::int32_t distance = dr * dr + dg * dg + db * db;
            if (distance < best_distance) best = c->index, best_distance = distance;
        }
        return best;
    }

    static constexpr int cell_bits = 2;  // a cell spans 4 levels of each component
    static constexpr int cells_per_axis = 256 >> cell_bits;

private:
    struct Candidate {
        std::int16_t r, g, b, index;
    };
    static std::uint32_t cell_of(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return std::uint32_t(red >> cell_bits) * cells_per_axis * cells_per_axis +
               std::uint32_t(green >> cell_bits) * cells_per_axis + std::uint32_t(blue >> cell_bits);
    }
    // The entries in use, as the lists were made from: bit 24 and the colour, or 0.
    using Key = std::array<std::uint32_t, HT_Palette::size>;
    static Key key_of(const HT_Palette& palette);

    Key m_key;
    // A cell with one entry holds `single` and the entry's index, so that most colours cost one
    // read; any other cell where its entries start in m_candidates, which ends them with an
    // index of -1.
    static constexpr std::uint32_t single = 1u << 31;
    std::vector<std::uint32_t> m_cells;
    std::vector<Candidate> m_candidates;
};
