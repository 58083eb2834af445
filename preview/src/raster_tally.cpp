/*
 * Gathers facts about raster images from a job's escape sequences without decoding pixels. Sizes,
 * resolution and transparency collect in next_, which start copies into current_; transfers then
 * add to current_, and end files it in images_. What next_ holds outlives an image and carries
 * over to the following one. finish must follow the last piece, or an image still open is missing
 * from the result.
 */
#include "raster_tally.h"

#include <algorithm>
#include <cmath>

namespace trv8::preview {

using decoder::EscParam;
using decoder::Piece;

void RasterTally::add(const Piece& p)
{
    if (p.kind == decoder::Kind::Uel || (p.esc_char == 'E' && p.esc_params.empty())) {
        end();
        method_ = 0;
        configuration_.reset();
        simple_colour_ = 0;
        return;
    }
    // Counted before the parameters run, so that an image started by this same piece includes
    // them.
    palette_entries_ += static_cast<long>(p.palette.size());
    std::size_t at = 0;
    for (const EscParam& e : p.esc_params) {
        // at stays within the data's size, so the subtraction cannot wrap: with 10 bytes and
        // counts of 6 and 8, the second parameter gets 4.
        const std::size_t count = std::min(e.data_count, p.data.size() - at);
        parameter(p, e, count);
        at += count;
    }
}

void RasterTally::parameter(const Piece& p, const EscParam& e, std::size_t data_bytes)
{
    const char l = e.upper();
    const char g = p.esc_group;
    // Clamped first so that the rounded value fits a long.
    const long v = std::lround(std::clamp(e.value, -1e9, 1e9));
    if (p.esc_char == '%' && g == 0 && l == 'B') end();
    if (p.esc_char != '*') return;
    if (g == 'r') {
        if (l == 'A') start(v >= 2);
        if (l == 'B' || l == 'C') end();
        if (l == 'C') method_ = 0;
        if (l == 'S') next_.source_width = v;
        if (l == 'T') next_.source_height = v;
        if (l == 'U') simple_colour_ = v;
    } else if (g == 't') {
        if (l == 'H') next_.destination_width = e.value;
        if (l == 'V') next_.destination_height = e.value;
        if (l == 'R') next_.resolution = e.value;
    } else if (g == 'v') {
        if (l == 'N') next_.white_transparent = v == 0;
        if (l == 'W') configuration_.emplace(p.data.begin(), p.data.end());
    } else if (g == 'p' && l == 'P') {
        if (v == 0 || v == 1) palette_entries_ = 0;
    } else if (g == 'b') {
        if (l == 'M') method_ = static_cast<int>(v);
        if (l == 'Y' && current_) current_->skipped_rows += std::max(0L, v);
        if (l == 'V' || l == 'W') {
            // A transfer outside an image opens an unscaled one.
            if (!current_) start(false);
            current_->methods.insert(method_);
            current_->bytes += static_cast<long long>(data_bytes);
            // V adds a plane, and W adds the last one and closes the row, so V, V, W makes three
            // planes and one row.
            ++planes_in_row_;
            if (l == 'W') {
                ++current_->rows;
                most_planes_ = std::max(most_planes_, planes_in_row_);
                planes_in_row_ = 0;
            }
        }
    }
}

void RasterTally::start(bool scaled)
{
    // A start inside an open image changes nothing, not even its scaling.
    if (current_) return;
    current_ = next_;
    current_->scaled = scaled;
    current_->palette_entries = palette_entries_;
    most_planes_ = 0;
    planes_in_row_ = 0;
}

std::string RasterTally::layout_words() const
{
    // Bytes up to c[3] are read below; shorter data falls through to the simple colour mode and
    // then to the plane count.
    if (configuration_ && configuration_->size() >= 6) {
        const auto& c = *configuration_;
        const std::string space = c[0] == 0 ? "RGB" : c[0] == 1 ? "CMY" : "colour space " + std::to_string(c[0]);
        switch (c[1]) {
        case 3: return "contone colour, " + space + " " + std::to_string(c[3]) + " bits a component";
        case 1:
            if (c[2] >= 8) return "contone gray, one byte a pixel through the palette";
            return "indexed by pixel, " + std::to_string(c[2]) + " bits an index";
        case 2: return "direct by plane, " + space;
        default: return "indexed by plane, " + std::to_string(c[2]) + " bits an index";
        }
    }
    switch (simple_colour_) {
    case 1: return "simple colour: black";
    case 3: return "simple colour: RGB planes";
    case -3: return "simple colour: CMY planes";
    case -4: return "simple colour: KCMY planes";
    default: break;
    }
    if (most_planes_ == 1) return "dithered monochrome, 1 plane a row";
    if (most_planes_ == 4) return "dithered colour, 4 planes a row (black, cyan, magenta, yellow)";
    if (most_planes_ == 3) return "dithered colour, 3 planes a row (cyan, magenta, yellow)";
    return std::to_string(most_planes_) + " planes a row";
}

void RasterTally::end()
{
    if (!current_) return;
    // Worded only at the end, because the highest plane count is not known before the last row.
    current_->layout = layout_words();
    images_.push_back(*current_);
    current_.reset();
}

void RasterTally::finish()
{
    end();
}

}  // namespace trv8::preview
