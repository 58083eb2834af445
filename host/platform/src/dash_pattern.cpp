/*
 * Cuts a line into the drawn pieces of a repeating dash pattern. pattern_parts() turns a
 * definition into lengths in dots, drawn and blank by turns; dash_pieces() steps through them and
 * has Line_Walker turn each drawn stretch of distance into points. The walker moves only forward,
 * so stretches must be asked for in order.
 */
#include "dash_pattern.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// More periods than this along one line cannot be told apart on paper: such a line is drawn solid.
constexpr double max_periods = 1e6;

// Walks a line by distance from its start; distances asked for never decrease.
class Line_Walker {
public:
    explicit Line_Walker(const Plane_Path& line) : m_line(line) {
        m_start.push_back(0);
        for (std::size_t i = 1; i < line.size(); ++i)
            m_start.push_back(m_start.back() + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y));
    }
    double length() const { return m_start.back(); }

    // The line from distance a to distance b.
    Plane_Path piece(double a, double b) {
        Plane_Path out{at(a)};
        // Keeps the corners that lie between a and b. This must run before at(b), which may move
        // m_segment on.
        for (std::size_t i = m_segment + 1; i < m_line.size() && m_start[i] < b; ++i) out.push_back(m_line[i]);
        out.push_back(at(b));
        return out;
    }

private:
    Plane_Point at(double d) {
        while (m_segment + 2 < m_line.size() && m_start[m_segment + 1] < d) ++m_segment;
        // A line of one point has no second point to interpolate towards.
        if (m_line.size() == 1) return m_line.front();
        const Plane_Point& p = m_line[m_segment];
        const Plane_Point& q = m_line[m_segment + 1];
        const double span = m_start[m_segment + 1] - m_start[m_segment];
        // Repeated points make a segment of length 0, which must not be divided by.
        const double f = span > 0 ? std::clamp((d - m_start[m_segment]) / span, 0.0, 1.0) : 0.0;
        return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
    }

    const Plane_Path& m_line;
    std::vector<double> m_start;  // distance of each point from the line's start
    std::size_t m_segment = 0;
};

}  // namespace

std::vector<double> pattern_parts(HT_Line_Pattern_Definition definition, double dots_per_hundredth, float scale) {
    if (definition.size() < 2) return {};
    double period = definition[0] * dots_per_hundredth * (scale > 0 ? scale : 1.0f);
    if (!(period >= 1)) return {};
    std::vector<double> parts;
    // With a period of 40 dots, a percentage of 25 gives 10 dots; negative ones count as 0.
    for (std::size_t i = 1; i < definition.size(); ++i) parts.push_back(std::max(0, int{definition[i]}) / 100.0 * period);
    if (parts.size() % 2) parts.push_back(0);  // every drawn part has its blank
    // A total of 0 would keep the loop in dash_pieces from ever advancing.
    if (std::accumulate(parts.begin(), parts.end(), 0.0) < 1) return {};
    return parts;
}

Plane_Paths dash_pieces(const Plane_Path& line, std::vector<double> parts, bool adaptive) {
    if (parts.empty() || line.empty()) return {line};
    Line_Walker walker(line);
    const double length = walker.length();
    const double period = std::accumulate(parts.begin(), parts.end(), 0.0);
    if (length / period > max_periods) return {line};
    if (adaptive && length > 0) {
        // A length of 95 and a period of 20 give round(4.75) = 5 periods, so each part shrinks by
        // 95 / 100.
        const double periods = std::max(1.0, std::round(length / period));
        for (double& part : parts) part *= length / (periods * period);
    }
    Plane_Paths pieces;
    double at = 0;
    for (std::size_t k = 0;; k = (k + 1) % parts.size()) {
        // Even indices are drawn; that survives the wrap because pattern_parts makes the count
        // even.
        if (k % 2 == 0) {
            const double end = std::min(at + parts[k], length);
            pieces.push_back(parts[k] > 0 ? walker.piece(at, end) : walker.piece(at, at));
        }
        at += parts[k];
        // Tested after the part is handled, so a line of length 0 still yields one piece.
        if (at >= length) break;
    }
    return pieces;
}
