#include "area_dots.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// An edge as the rows whose centre lines it crosses see it.
struct Edge {
    double x0, y0, slope;  // x = x0 + (y - y0) * slope
    std::int64_t first_row, end_row;
    double x_at(double y) const { return x0 + (y - y0) * slope; }
};

// The row whose centre line y lies in [first_row + 0.5 ...]: a centre line at y meets the edge
// when the edge's lower end is at or below y and its upper end above, as a ray test counts it.
std::int64_t first_row_at_or_above(double y) {
    constexpr double reach = 1e15;  // far beyond any range of dots, well inside the integers
    return static_cast<std::int64_t>(std::ceil(std::clamp(y, -reach, reach) - 0.5));
}

// The edges that cross the rows' centre lines within the range. An edge left of every dot's
// centre flips each row it crosses as a whole: such edges (what is left of the cuts along a box's
// left side, many in a crowded box) are kept only as whether each row gets an odd number of
// them. An edge right of every centre flips nothing and is left out.
struct Crossings {
    std::vector<Edge> edges;          // by first row
    std::vector<std::int32_t> left;   // at each row, the edges left of every centre that start there less those that end

    explicit Crossings(const Dot_Range& range) : left(static_cast<std::size_t>(range.y1 - range.y0 + 1), 0) {}
};

Crossings crossings_of(const Plane_Paths& rings, const Dot_Range& range) {
    Crossings crossings(range);
    const double left_of_centres = double(range.x0) + 0.5, right_of_centres = double(range.x1) - 0.5;
    for (const Plane_Path& ring : rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Plane_Point& a = ring[j];
            const Plane_Point& b = ring[i];
            const bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
            if (!finite || a.y == b.y || std::min(a.x, b.x) >= right_of_centres) continue;
            const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
            const std::int64_t first = std::max(first_row_at_or_above(low), range.y0);
            const std::int64_t end = std::min(first_row_at_or_above(high), range.y1);
            if (first >= end) continue;
            if (std::max(a.x, b.x) < left_of_centres) {
                ++crossings.left[static_cast<std::size_t>(first - range.y0)];
                --crossings.left[static_cast<std::size_t>(end - range.y0)];
            } else {
                crossings.edges.push_back({a.x, a.y, (b.x - a.x) / (b.y - a.y), first, end});
            }
        }
    std::sort(crossings.edges.begin(), crossings.edges.end(),
              [](const Edge& p, const Edge& q) { return p.first_row < q.first_row; });
    return crossings;
}

// A run of dots [from, to) of one row, in columns counted from the range's left.
struct Run {
    std::int64_t from, to;
    friend bool operator==(const Run&, const Run&) = default;
    friend auto operator<=>(const Run&, const Run&) = default;
};

// The dots of one row: each edge crossing the row's centre line flips the dots from the first
// one whose centre lies right of the crossing, so a bit set where an odd number of flips fall
// marks where the row goes in or out.
class Row_Flips {
public:
    explicit Row_Flips(std::int64_t width) : width_(width), words_(static_cast<std::size_t>(width / 64 + 1), 0) {}

    void flip_at(double x_from_left) {
        // The first dot whose centre is right of x: dot k has its centre at k + 0.5 (past 0,
        // truncating is rounding down).
        const double k = x_from_left + 0.5;
        const std::size_t at = !(k >= 1) ? 0 : k >= double(width_) ? std::size_t(width_) : std::size_t(k);
        words_[at / 64] ^= std::uint64_t{1} << (at % 64);
        low_ = std::min(low_, at / 64);
        high_ = std::max(high_, at / 64);
    }

    // The runs of dots in, left to right; clears the flips for the next row.
    void take_runs(std::vector<Run>& runs) {
        runs.clear();
        bool in = false;
        std::int64_t from = 0;
        for (std::size_t w = low_; w <= high_ && w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
                const std::int64_t at = std::int64_t(w * 64) + std::countr_zero(bits);
                if (!in) from = at;
                else if (at > from) runs.push_back({from, at});
                in = !in;
            }
            words_[w] = 0;
        }
        // Edges right of every centre are left out: a row still in runs to the range's end.
        if (in && from < width_) runs.push_back({from, width_});
        low_ = words_.size();
        high_ = 0;
    }

private:
    std::int64_t width_;
    std::vector<std::uint64_t> words_;
    std::size_t low_ = words_.size(), high_ = 0;
};

// Boxes growing upwards while each new row has the same run; a run that ends makes its box.
class Box_Stack {
public:
    Box_Stack(const Dot_Range& range, const std::function<void(const Plane_Box&)>& emit) : range_(range), emit_(emit) {}

    void add_row(std::int64_t row, const std::vector<Run>& runs) {
        next_.clear();
        std::size_t i = 0, r = 0;
        while (i < open_.size() || r < runs.size()) {
            if (i < open_.size() && r < runs.size() && open_[i].run == runs[r]) {
                next_.push_back(open_[i++]);
                ++r;
            } else if (r == runs.size() || (i < open_.size() && open_[i].run < runs[r])) {
                close(open_[i++], row);
            } else {
                next_.push_back({runs[r++], row});
            }
        }
        open_.swap(next_);
    }

    void close_all(std::int64_t row) {
        for (const Open& box : open_) close(box, row);
        open_.clear();
    }

private:
    struct Open {
        Run run;
        std::int64_t first_row;
    };

    void close(const Open& box, std::int64_t end_row) const {
        emit_({{double(range_.x0 + box.run.from), double(box.first_row)}, {double(range_.x0 + box.run.to), double(end_row)}});
    }

    const Dot_Range& range_;
    const std::function<void(const Plane_Box&)>& emit_;
    std::vector<Open> open_, next_;
};

// The runs of dots of each row in turn, from the edges crossing its centre line.
class Row_Scan {
public:
    Row_Scan(const Plane_Paths& rings, const Dot_Range& range)
        : range_(range), crossings_(crossings_of(rings, range)), flips_(range.x1 - range.x0) {}

    // Rows are taken from the range's first, one after another.
    void take_runs(std::int64_t row, std::vector<Run>& runs) {
        const std::vector<Edge>& edges = crossings_.edges;
        std::erase_if(active_, [row](const Edge& e) { return e.end_row <= row; });
        for (; next_edge_ < edges.size() && edges[next_edge_].first_row <= row; ++next_edge_) active_.push_back(edges[next_edge_]);
        left_ += crossings_.left[static_cast<std::size_t>(row - range_.y0)];
        const double centre = double(row) + 0.5;
        for (const Edge& e : active_) flips_.flip_at(e.x_at(centre) - double(range_.x0));
        if (left_ % 2 != 0) flips_.flip_at(-1);
        flips_.take_runs(runs);
    }

private:
    const Dot_Range& range_;
    Crossings crossings_;
    Row_Flips flips_;
    std::vector<Edge> active_;
    std::size_t next_edge_ = 0;
    std::int64_t left_ = 0;
};

// The dots in runs of both lists (each left to right, none overlapping).
void common_runs(const std::vector<Run>& a, const std::vector<Run>& b, std::vector<Run>& both) {
    both.clear();
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        const std::int64_t from = std::max(a[i].from, b[j].from), to = std::min(a[i].to, b[j].to);
        if (from < to) both.push_back({from, to});
        (a[i].to < b[j].to ? i : j)++;
    }
}

}  // namespace

bool area_dot_boxes(const Plane_Paths& rings, const Plane_Paths* clip, const Dot_Range& range,
                    const std::function<bool()>& cancelled, const std::function<void(const Plane_Box&)>& emit) {
    if (range.x1 <= range.x0 || range.y1 <= range.y0) return true;
    Row_Scan area(rings, range);
    std::optional<Row_Scan> within;
    if (clip) within.emplace(*clip, range);
    Box_Stack boxes(range, emit);
    std::vector<Run> runs, clip_runs, both;
    for (std::int64_t row = range.y0; row < range.y1; ++row) {
        if (cancelled && cancelled()) return false;
        area.take_runs(row, runs);
        if (within) {
            within->take_runs(row, clip_runs);
            common_runs(runs, clip_runs, both);
            runs.swap(both);
        }
        boxes.add_row(row, runs);
    }
    boxes.close_all(range.y1);
    return true;
}

std::size_t dot_points_bound(const Plane_Paths& rings, const Dot_Range& range) {
    if (range.x1 <= range.x0 || range.y1 <= range.y0) return 0;
    const std::int64_t rows = range.y1 - range.y0;
    const std::int64_t width = range.x1 - range.x0;
    // Past this many rows or dots across, what the rows take to find would be too much memory:
    // the dots are no answer.
    constexpr std::int64_t most_dots_across = std::int64_t{1} << 22;
    if (rows > most_dots_across || width > most_dots_across) return SIZE_MAX;
    const Crossings crossings = crossings_of(rings, range);
    std::vector<std::int32_t> starting(static_cast<std::size_t>(rows + 1), 0);
    for (const Edge& e : crossings.edges) {
        ++starting[static_cast<std::size_t>(e.first_row - range.y0)];
        --starting[static_cast<std::size_t>(e.end_row - range.y0)];
    }
    std::size_t points = 0;
    std::int64_t inner = 0, left = 0;
    for (std::size_t row = 0; row < std::size_t(rows); ++row) {
        inner += starting[row];
        left += crossings.left[row];
        points += static_cast<std::size_t>(2 * std::min(inner + left % 2, width + 1));
    }
    return points;
}
