/*
 * Keeps eight dash patterns and the current line type, and resolves them into dash lengths for a
 * given diagonal and pen width. set_type() picks a pattern by number and define() replaces its
 * percentages, so a redefined pattern shows at the next resolve() without selecting the type
 * again. A second selection remembers the last dashed type for the return from solid lines.
 */
#include "line_pattern.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "geometry.h"

namespace trv8::preview {

namespace {

// The HP-GL/2 default patterns of line types 1 to 8.
const std::array<std::vector<double>, 8>& default_patterns()
{
    static const std::array<std::vector<double>, 8> patterns = {{
        {0, 100},
        {50, 50},
        {70, 30},
        {80, 10, 0, 10},
        {70, 10, 10, 10},
        {50, 10, 10, 10, 10, 10},
        {70, 10, 0, 10, 0, 10},
        {50, 10, 0, 10, 10, 10, 0, 10},
    }};
    return patterns;
}

}  // namespace

LinePattern::LinePattern()
{
    initialize();
}

void LinePattern::initialize()
{
    patterns_ = default_patterns();
    current_ = Selection{};
    previous_ = Selection{};
}

bool LinePattern::set_type(std::span<const double> v)
{
    if (v.empty()) {
        // Saved only on the step from dashed to solid, so a repeated solid command does not
        // overwrite the remembered type.
        if (!current_.solid) previous_ = current_;
        current_.solid = true;
        return true;
    }
    const long type = std::lround(v[0]);
    if (type == 99) {  // back to the line type in use before the last solid line
        if (current_.solid && !previous_.solid) current_ = previous_;
        return true;
    }
    if (type < -8 || type > 8) return false;
    Selection s;
    s.type = static_cast<int>(type);
    s.solid = false;
    // Without a length the last one stays, without a mode the last mode.
    s.length = v.size() >= 2 && v[1] > 0 ? v[1] : current_.length;
    // A length given without a mode counts as percent; the current mode carries over only when the
    // length is left out too.
    s.in_mm = v.size() >= 3 ? std::lround(v[2]) == 1 : (v.size() >= 2 ? false : current_.in_mm);
    current_ = s;
    return true;
}

bool LinePattern::define(std::span<const double> v)
{
    if (v.empty()) {
        patterns_ = default_patterns();
        return true;
    }
    // The sign is dropped because a type and its negative share one pattern; resolve() reads the
    // sign as fixed or adaptive.
    const long index = std::labs(std::lround(v[0]));
    if (index < 1 || index > 8) return false;
    if (v.size() == 1) {
        patterns_[index - 1] = default_patterns()[index - 1];
        return true;
    }
    std::vector<double> pattern(v.begin() + 1, v.end());
    const double total = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    // A refused definition leaves the stored pattern as it was, and a positive total keeps the
    // division below valid.
    if (pattern.size() > 20 || total <= 0) return false;
    for (double& x : pattern) x = std::fabs(x) / total * 100;  // the printer scales the sum to 100
    patterns_[index - 1] = std::move(pattern);
    return true;
}

LineDash LinePattern::resolve(double diagonal, double line_width) const
{
    LineDash dash;
    if (current_.solid) return dash;
    dash.solid = false;
    // Type 0 has no entry in patterns_, so it must return before the index is formed from the type
    // minus one.
    if (current_.type == 0) {
        dash.dots_only = true;
        return dash;
    }
    dash.adaptive = current_.type < 0;
    const double length = current_.in_mm ? current_.length * kPlotterUnitsPerMm : current_.length / 100 * diagonal;
    const std::vector<double>& pattern = patterns_[std::abs(current_.type) - 1];
    for (double percent : pattern) dash.segments.push_back(percent / 100 * length);
    // A dash of length 0 is a dot; it takes its length from the gap after it.
    for (std::size_t i = 0; i < dash.segments.size(); i += 2) {
        if (dash.segments[i] > 0) continue;
        const std::size_t gap = i + 1 < dash.segments.size() ? i + 1 : 0;
        // At most half the gap is taken, so a wide pen cannot close it. For 0,100 at length 400
        // and width 14, the dot gets 14 and the gap keeps 386.
        const double take = std::min(line_width, dash.segments[gap] * 0.5);
        dash.segments[i] = take;
        dash.segments[gap] -= take;
    }
    // An odd list repeated end to end would swap dashes and gaps on every second run; the zero gap
    // keeps their places.
    if (dash.segments.size() % 2 != 0) dash.segments.push_back(0);
    return dash;
}

}  // namespace trv8::preview
