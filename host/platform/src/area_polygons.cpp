#include "area_polygons.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The plotter's resolution: a box this small in both directions is a dot.
constexpr double smallest_box = 1.0;

std::size_t joined_size(const Plane_Paths& rings) {
    std::size_t size = 0, used = 0;
    for (const Plane_Path& ring : rings) {
        if (ring.size() < 3) continue;
        size += ring.size() + (used++ == 0 ? 0 : 2);
    }
    return used > 1 ? size + 1 : size;
}

// The first ring as it is, closed back to its start when more follow; every further ring
// entered from that start, walked round to its own start and left back to the first start.
Plane_Path joined(const Plane_Paths& rings) {
    Plane_Path polygon;
    int used = 0;
    for (const Plane_Path& ring : rings) {
        if (ring.size() < 3) continue;
        if (used++ > 0) polygon.push_back(polygon.front());
        polygon.insert(polygon.end(), ring.begin(), ring.end());
        if (used > 1) polygon.push_back(ring.front());
    }
    if (used > 1) polygon.push_back(polygon.front());
    return polygon;
}

Plane_Box bounds(const Plane_Paths& rings) {
    constexpr double far = std::numeric_limits<double>::max();
    Plane_Box box{{far, far}, {-far, -far}};
    for (const Plane_Path& ring : rings)
        for (const Plane_Point& p : ring) {
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
        }
    return box;
}

// One side of a cut: x (or y) at most, or at least, `at`.
struct Side {
    bool across_x;  // the cut is the line x = at
    double at;
    bool low;
    double of(const Plane_Point& p) const { return across_x ? p.x : p.y; }
    bool holds(const Plane_Point& p) const { return low ? of(p) <= at : of(p) >= at; }
    // Where the edge from `a` to `b`, which crosses the cut, meets it; exactly on the line.
    Plane_Point crossing(const Plane_Point& a, const Plane_Point& b) const {
        const double t = (at - of(a)) / (of(b) - of(a));
        return across_x ? Plane_Point{at, a.y + t * (b.y - a.y)} : Plane_Point{a.x + t * (b.x - a.x), at};
    }
};

// Adds a point to a ring being built, dropping repeats and spikes (a point the ring goes to
// and straight back from covers nothing), so that a ring that runs to and fro collapses.
void append(Plane_Path& ring, const Plane_Point& p) {
    if (!ring.empty() && ring.back() == p) return;
    if (ring.size() >= 2 && ring[ring.size() - 2] == p) {
        ring.pop_back();
        return;
    }
    ring.push_back(p);
}

// Closes a run of the ring inside the side into a ring of its own, if it encloses anything.
void close_run(Plane_Path& run, Plane_Paths& out) {
    while (run.size() >= 2 && run.back() == run.front()) run.pop_back();
    if (run.size() >= 3) out.push_back(std::move(run));
    run.clear();
}

// The ring clipped to one side of a cut, added to `out`. Each run of the ring inside the side,
// from where it enters to where it leaves, is closed by a segment along the cut line into a
// ring of its own. Which runs such segments join does not matter: a ray from any point of the
// side, going away from the line, meets none of them, so it crosses the closed runs exactly
// where it crosses the ring and the even-odd fill on the side is the ring's. Closing each run
// on itself keeps every piece as small as its runs.
void add_clipped(const Plane_Path& ring, const Side& side, Plane_Paths& out) {
    const auto outside = std::find_if(ring.begin(), ring.end(), [&](const Plane_Point& p) { return !side.holds(p); });
    if (outside == ring.end()) {
        out.push_back(ring);
        return;
    }
    // From a point outside, so that every run is met from its start.
    const std::size_t start = static_cast<std::size_t>(outside - ring.begin());
    Plane_Path run;
    for (std::size_t k = 1; k <= ring.size(); ++k) {
        const Plane_Point& from = ring[(start + k - 1) % ring.size()];
        const Plane_Point& to = ring[(start + k) % ring.size()];
        const bool from_in = side.holds(from), to_in = side.holds(to);
        if (!from_in && to_in) append(run, side.crossing(from, to));
        if (to_in) append(run, to);
        if (from_in && !to_in) {
            append(run, side.crossing(from, to));
            close_run(run, out);
        }
    }
}

// The segment from `p` to `q` runs along one of the box's edges.
bool along_edge(const Plane_Point& p, const Plane_Point& q, const Plane_Box& box) {
    return (p.x == q.x && (p.x == box.low.x || p.x == box.high.x)) ||
           (p.y == q.y && (p.y == box.low.y || p.y == box.high.y));
}

bool along_edges(const Plane_Path& ring, const Plane_Box& box) {
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if (!along_edge(ring[j], ring[i], box)) return false;
    return true;
}

double signed_area(const Plane_Path& ring) {
    double twice = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twice += (ring[j].x - ring[i].x) * (ring[j].y + ring[i].y);
    return twice / 2;
}

Plane_Path whole_box(const Plane_Box& box) { return {box.low, {box.high.x, box.low.y}, box.high, {box.low.x, box.high.y}}; }

// The rings clipped to the side of a cut that is `box`. A ring that runs only along the box's
// edges (what is left of a closing segment where the rest of its run lies elsewhere) winds
// round every inside point of the box alike, its area over the box's times: such rings are
// replaced by one ring round the box when their windings add up odd, and dropped otherwise, so
// that they do not pile up along a cut line.
Plane_Paths clipped(const Plane_Paths& rings, const Side& side, const Plane_Box& box) {
    Plane_Paths cut;
    for (const Plane_Path& ring : rings) add_clipped(ring, side, cut);
    Plane_Paths out;
    long windings = 0;
    const double box_area = (box.high.x - box.low.x) * (box.high.y - box.low.y);
    for (Plane_Path& ring : cut) {
        if (box_area > 0 && along_edges(ring, box)) windings += std::lround(signed_area(ring) / box_area);
        else out.push_back(std::move(ring));
    }
    if (windings % 2 != 0) out.push_back(whole_box(box));
    return out;
}

bool inside_even_odd(const Plane_Paths& rings, const Plane_Point& p) {
    bool inside = false;
    for (const Plane_Path& ring : rings)
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Plane_Point& a = ring[i];
            const Plane_Point& b = ring[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
    return inside;
}

std::int64_t whole_dots(double v) {
    constexpr double reach = 1e15;  // far beyond any sheet, well inside the integers
    return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::clamp(v, -reach, reach));
}

// The box of whole dots that holds the rings, within the window.
Plane_Box dot_bounds(const Plane_Paths& rings, const Dot_Range* window) {
    const Plane_Box box = bounds(rings);
    Plane_Box dots{{double(whole_dots(std::floor(box.low.x))), double(whole_dots(std::floor(box.low.y)))},
                   {double(whole_dots(std::ceil(box.high.x))), double(whole_dots(std::ceil(box.high.y)))}};
    if (window) {
        dots.low = {std::max(dots.low.x, double(window->x0)), std::max(dots.low.y, double(window->y0))};
        dots.high = {std::min(dots.high.x, double(window->x1)), std::min(dots.high.y, double(window->y1))};
    }
    return dots;
}

// Boxes of dots joined into pieces of at most `max_points` points, each handed on when full.
// Boxes side by side over the same rows share one ring, a comb: up one side of each box,
// along its top, down its other side and along the bottom to the next box, and back along the
// bottom at the end. The bottom runs twice over the gaps and once under the boxes, which leaves
// the even-odd fill the boxes', in four points a box.
class Box_Pieces {
public:
    Box_Pieces(std::size_t max_points, const std::function<void(const Plane_Path&)>& emit)
        : max_points_(max_points), emit_(emit) {}

    void add(const Plane_Box& box) {
        const bool beside = !rings_.empty() && rings_.back().back().y == box.low.y &&
                            rings_.back()[1].y == box.high.y && rings_.back().back().x <= box.low.x;
        const std::size_t more = beside ? 4 : 4 + (rings_.empty() ? 0 : rings_.size() == 1 ? 3 : 2);
        if (!rings_.empty() && size_ + more > max_points_) {
            hand_on();
            add(box);
            return;
        }
        if (!beside) rings_.emplace_back();
        Plane_Path& ring = rings_.back();
        ring.insert(ring.end(), {box.low, {box.low.x, box.high.y}, box.high, {box.high.x, box.low.y}});
        size_ += more;
    }

    void hand_on() {
        if (!rings_.empty()) emit_(joined(rings_));
        rings_.clear();
        size_ = 0;
    }

private:
    std::size_t max_points_;
    const std::function<void(const Plane_Path&)>& emit_;
    Plane_Paths rings_;
    std::size_t size_ = 0;  // joined_size(rings_)
};

// Cuts the rings by halving boxes until each piece fits, handing each piece to `emit`: gives up
// once the points it has clipped pass `budget`, for rings whose crossings make the pieces grow
// faster than the points. Given `dots`, it halves boxes at whole dots instead and hands a box
// on as its dots once they take no more points than the box's rings, which it then does for
// rings whose edges cross so often that only the dots tell them apart.
class Cutter {
public:
    enum class Outcome { done, over_budget, cancelled };

    Cutter(std::size_t max_points, std::size_t budget, const std::function<bool()>& cancelled,
           const std::function<void(const Plane_Path&)>& emit, Box_Pieces* dots = nullptr)
        : max_points_(max_points), budget_(budget), cancelled_(cancelled), emit_(emit), dots_(dots) {}

    Outcome cut(const Plane_Paths& rings, const Plane_Box& box) {
        cut_box(rings, box);
        return outcome_;
    }

private:
    void cut_box(const Plane_Paths& rings, const Plane_Box& box) {
        if (outcome_ != Outcome::done) return;
        if (cancelled_ && cancelled_()) {
            outcome_ = Outcome::cancelled;
            return;
        }
        const std::size_t size = joined_size(rings);
        if (size == 0) return;
        clipped_ += size;
        if (clipped_ > budget_) {
            outcome_ = Outcome::over_budget;
            return;
        }
        if (size <= max_points_) {
            emit_(joined(rings));
            return;
        }
        const double width = box.high.x - box.low.x, height = box.high.y - box.low.y;
        if (width <= smallest_box && height <= smallest_box) {
            fill_dot(rings, box);
            return;
        }
        if (dots_ && as_dots(rings, box, size)) return;
        // Halve across the longer side; each half gets about half the points.
        const bool across_x = width >= height;
        double middle = across_x ? (box.low.x + box.high.x) / 2 : (box.low.y + box.high.y) / 2;
        if (dots_) middle = std::floor(middle);
        Plane_Box low_box = box, high_box = box;
        (across_x ? low_box.high.x : low_box.high.y) = middle;
        (across_x ? high_box.low.x : high_box.low.y) = middle;
        cut_box(clipped(rings, Side{across_x, middle, true}, low_box), low_box);
        cut_box(clipped(rings, Side{across_x, middle, false}, high_box), high_box);
    }

    // Hands the box on as its dots when they take no more points than cutting its rings would.
    bool as_dots(const Plane_Paths& rings, const Plane_Box& box, std::size_t size) {
        // Rings too large for one piece hand on several times their points before the pieces
        // fit, the more the more their edges cross (measured on stars of 10 000 and 100 000
        // points: 4 to 16 hand on about as many points; 1 cuts on where the dots cost less).
        constexpr std::size_t growth_by_cutting = 8;
        const Dot_Range range{whole_dots(box.low.x), whole_dots(box.low.y), whole_dots(box.high.x), whole_dots(box.high.y)};
        if (dot_points_bound(rings, range) > growth_by_cutting * size) return false;
        if (!area_dot_boxes(rings, nullptr, range, cancelled_, [this](const Plane_Box& dot_box) { dots_->add(dot_box); }))
            outcome_ = Outcome::cancelled;
        return true;
    }

    // So many edges through one dot cannot be shown apart: the dot is filled or not.
    void fill_dot(const Plane_Paths& rings, const Plane_Box& box) {
        const Plane_Point centre{(box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2};
        if (inside_even_odd(rings, centre)) emit_(whole_box(box));
    }

    std::size_t max_points_, budget_;
    const std::function<bool()>& cancelled_;
    const std::function<void(const Plane_Path&)>& emit_;
    Box_Pieces* dots_;
    Outcome outcome_ = Outcome::done;
    std::size_t clipped_ = 0;
};

// What the cutter may clip before the area is filled dot by dot instead: enough for any area
// whose edges do not cross each other many times over.
std::size_t cutting_budget(const Plane_Paths& rings) {
    std::size_t points = 0;
    for (const Plane_Path& ring : rings) points += ring.size();
    return 64 * points + (std::size_t{1} << 20);
}

}  // namespace

void area_polygons(const Plane_Paths& rings, std::size_t max_points, const Dot_Range* window,
                   const std::function<bool()>& cancelled, const std::function<void(const Plane_Path&)>& emit) {
    // Most areas are cut within a small budget: the pieces are kept and handed on once all are
    // made.
    Plane_Paths kept;
    const std::function<void(const Plane_Path&)> keep = [&](const Plane_Path& piece) { kept.push_back(piece); };
    switch (Cutter(max_points, cutting_budget(rings), cancelled, keep).cut(rings, bounds(rings))) {
        case Cutter::Outcome::cancelled: return;
        case Cutter::Outcome::done:
            for (const Plane_Path& piece : kept) {
                if (cancelled && cancelled()) return;
                emit(piece);
            }
            return;
        case Cutter::Outcome::over_budget: break;
    }
    kept = {};
    // Beyond it, cut within the window at whole dots, handing boxes on as their dots where
    // those take fewer points, and each piece as it is made.
    const std::function<void(const Plane_Path&)> unless_cancelled = [&](const Plane_Path& piece) {
        if (!(cancelled && cancelled())) emit(piece);
    };
    Box_Pieces dots(max_points, unless_cancelled);
    const Plane_Box box = dot_bounds(rings, window);
    const Plane_Paths inside = area_within(rings, box);
    if (Cutter(max_points, std::numeric_limits<std::size_t>::max(), cancelled, unless_cancelled, &dots).cut(inside, box) == Cutter::Outcome::done)
        dots.hand_on();
}

bool cutting_gives_up(const Plane_Paths& rings, std::size_t max_points, const std::function<bool()>& cancelled) {
    const std::function<void(const Plane_Path&)> count = [](const Plane_Path&) {};
    return Cutter(max_points, cutting_budget(rings), cancelled, count).cut(rings, bounds(rings)) != Cutter::Outcome::done;
}

void clipped_area_dots(const Plane_Paths& rings, const Plane_Paths& clip, std::size_t max_points, const Dot_Range* window,
                       const std::function<bool()>& cancelled, const std::function<void(const Plane_Path&)>& emit) {
    const Plane_Box area = dot_bounds(rings, window), within = dot_bounds(clip, nullptr);
    const Dot_Range range{whole_dots(std::max(area.low.x, within.low.x)), whole_dots(std::max(area.low.y, within.low.y)),
                          whole_dots(std::min(area.high.x, within.high.x)), whole_dots(std::min(area.high.y, within.high.y))};
    const std::function<void(const Plane_Path&)> unless_cancelled = [&](const Plane_Path& piece) {
        if (!(cancelled && cancelled())) emit(piece);
    };
    Box_Pieces dots(max_points, unless_cancelled);
    if (area_dot_boxes(rings, &clip, range, cancelled, [&](const Plane_Box& box) { dots.add(box); })) dots.hand_on();
}

Plane_Paths area_within(const Plane_Paths& rings, const Plane_Box& box) {
    if (box.low.x >= box.high.x || box.low.y >= box.high.y) return {};
    Plane_Box left = bounds(rings);
    Plane_Paths inside = rings;
    const auto clip = [&](bool across_x, double at, bool low) {
        (across_x ? (low ? left.high.x : left.low.x) : (low ? left.high.y : left.low.y)) = at;
        inside = clipped(inside, Side{across_x, at, low}, left);
    };
    if (left.low.x < box.low.x) clip(true, box.low.x, false);
    if (left.high.x > box.high.x) clip(true, box.high.x, true);
    if (left.low.y < box.low.y) clip(false, box.low.y, false);
    if (left.high.y > box.high.y) clip(false, box.high.y, true);
    return inside;
}
