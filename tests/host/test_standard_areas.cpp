// The host's standard routines for areas: clipping by the contour with holes and fill rule
// kept, polygons cut to the driver's size, triangle strips, hatching, and that a primitive
// handed back again ends instead of recursing.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <optional>
#include <numbers>

#include "host/standard_draw.h"
#include "vector_recorder.h"

namespace trv8::test {
namespace {

// Both rings run the same way round, so only an even-odd reading makes the inner one a hole: a
// point at (400, 400) is inside two rings, and two is even. in_clip holds the same shape as plain
// comparisons, so a change of these numbers must be made there too.
const std::vector<HT_Contour_Set_Data::Contour> square_with_hole = {
    {{200, 200, 0}, {600, 200, 0}, {600, 600, 0}, {200, 600, 0}},
    {{350, 350, 0}, {450, 350, 0}, {450, 450, 0}, {350, 450, 0}},
};

// Point i stands at `turn` times i/count of the circle. With 5 points and turn 2 the angles are 0,
// 144, 288, 72 and 216 degrees, a pentagram. If `count` and `turn` share no factor, no angle is
// used twice before the path closes, and the path winds `turn` times round its centre: an odd turn
// fills the middle by the even-odd rule, an even one leaves it empty.
std::vector<HT_DCI_Point> regular_polygon(int count, double radius, double cx, double cy, int turn = 1) {
    std::vector<HT_DCI_Point> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i * turn / count;
        points.push_back({static_cast<std::int32_t>(std::lround(cx + radius * std::cos(a))),
                          static_cast<std::int32_t>(std::lround(cy + radius * std::sin(a))), 0});
    }
    return points;
}

// Inside some handed-back polygon, each read by the even-odd rule.
bool covered(const Vector_Recorder& r, double x, double y) {
    int n = 0;
    // Real and integer polygons are recorded in separate point lists, and the action tells which
    // of them to read.
    for (const Handed_Back& c : r.calls)
        n += c.action == HT_ACTION_DC_POLYGON ? inside_polygon(c.float_points, x, y) : inside_polygon(c.points, x, y);
    return n % 2 == 1;
}

// The handed-back area equals `expected` at grid points clear of edges (where `expected`
// answers nothing, the point is too near an edge to tell after rounding to dots).
void expect_area(const Vector_Recorder& r, const std::function<std::optional<bool>(double, double)>& expected, const char* name) {
    int wrong = 0;
    // Starting at -96.5 with steps of 13 keeps each coordinate at a half, so a grid point is never
    // on a level or upright edge with whole coordinates. The grid begins below 0 and runs to
    // nearly 1000 to catch paint outside the shapes as well.
    for (double x = -96.5; x < 1000; x += 13)
        for (double y = -96.5; y < 1000; y += 13) {
            const std::optional<bool> in = expected(x, y);
            if (in && *in != covered(r, x, y)) ++wrong;
        }
    EXPECT_EQ(0, wrong) << name;
}

// The distance to the nearest edge, the closing edge from last point to first included: j starts
// at the last point and trails i. With no points the loop doesn't run and the answer is 1e9, clear
// of everything.
double distance_to_edges(const std::vector<HT_DCI_Point>& polygon, double x, double y) {
    double nearest = 1e9;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double ax = polygon[j].x, ay = polygon[j].y, dx = polygon[i].x - ax, dy = polygon[i].y - ay;
        // f is where the foot of the perpendicular falls along the edge, held to 0..1 so that
        // beyond the ends the end point counts. Two equal neighbouring points give 0/0; the NaN
        // loses the comparison in std::min, so such an edge changes nothing, and the edges next to
        // it still cover the point.
        const double f = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - ax - f * dx, y - ay - f * dy));
    }
    return nearest;
}

// The area of square_with_hole written out independently of any polygon code, so that the
// expectation doesn't lean on inside_polygon.
bool in_clip(double x, double y) {
    return x > 200 && x < 600 && y > 200 && y < 600 && !(x > 350 && x < 450 && y > 350 && y < 450);
}

TEST(Standard_Polygon, ClipsToTheContourKeepingHolesAndTheFillRule) {
    struct Case {
        const char* name;
        std::vector<HT_DCI_Point> polygon;
        // Answers whether the point should be painted, or nothing where rounding to dots could tip
        // it either way.
        std::function<std::optional<bool>(double, double)> area;
    };
    const std::vector<HT_DCI_Point> star = regular_polygon(5, 300, 400, 400, 2);  // a pentagram
    const Case cases[] = {
        {"square over the contour", {{0, 0, 0}, {800, 0, 0}, {800, 800, 0}, {0, 800, 0}},
         [](double x, double y) -> std::optional<bool> { return in_clip(x, y); }},
        {"half over the contour", {{0, 0, 0}, {400, 0, 0}, {400, 800, 0}, {0, 800, 0}},
         [](double x, double y) -> std::optional<bool> { return in_clip(x, y) && x < 400; }},
        {"pentagram: its centre stays empty", star,
         [&](double x, double y) -> std::optional<bool> {
             // The star's slanting edges may move by a fraction of a dot when their crossings with
             // the contour are rounded, so points within 1.5 dots are left out. The two squares
             // need no such margin, their edges being level or upright.
             if (distance_to_edges(star, x, y) < 1.5) return std::nullopt;
             return in_clip(x, y) && inside_polygon(star, x, y);
         }},
    };
    for (const Case& c : cases) {
        // The same shape goes through the real and the integer routine, and each must hand back
        // its own kind of polygon.
        for (bool float_points : {false, true}) {
            Vector_Recorder r;
            HT_Rendition rendition(&r);
            rendition.modify().clip = contours(square_with_hole);
            // A pattern on the rendition, so that the check for pattern 0 below shows it was taken
            // off and not merely absent.
            rendition.modify().line_pattern = 3;
            const HT_RGB32 red = HT_RGB32::rgb(255, 0, 0);
            if (float_points) {
                std::vector<HT_Point> real;
                for (const HT_DCI_Point& p : c.polygon) real.push_back({float(p.x), float(p.y), 0});
                HD_Standard_Draw_DC_Polygon(r, rendition, int(real.size()), real.data(), &red);
            } else {
                HD_Standard_Draw_DCI_Polygon(r, rendition, int(c.polygon.size()), c.polygon.data(), &red);
            }
            ASSERT_FALSE(r.calls.empty()) << c.name;
            for (const Handed_Back& b : r.calls) {
                EXPECT_EQ(float_points ? HT_ACTION_DC_POLYGON : HT_ACTION_DCI_POLYGON, b.action) << c.name;
                EXPECT_EQ(0, b.attributes.line_pattern) << c.name;
                EXPECT_EQ(red, b.color) << c.name;
                // The larger of the two sizes is checked, which holds the limit for whichever list
                // the call filled.
                EXPECT_LE(std::max(b.points.size(), b.float_points.size()), 1024u) << c.name;
            }
            expect_area(r, c.area, c.name);
        }
    }
}

// 1025 points is the smallest count over the limit, so at least two pieces must come. The path
// that goes twice round has to stay empty after cutting, which fails if a piece is filled without
// regard to the other round.
TEST(Standard_Polygon, CutsLargePolygonsIntoPiecesOfAtMost1024Points) {
    struct Case {
        const char* name;
        int points;
        int turn;  // 1 a convex polygon; 2 the circle twice round, empty by the even-odd rule
    };
    const Case cases[] = {{"1025 points", 1025, 1}, {"5000 points", 5000, 1}, {"twice round, 2001 points", 2001, 2}};
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        const std::vector<HT_DCI_Point> polygon = regular_polygon(c.points, 450, 500, 500, c.turn);
        HD_Standard_Draw_DCI_Polygon(r, rendition, c.points, polygon.data(), nullptr);
        EXPECT_GE(r.calls.size(), 2u) << c.name;
        for (const Handed_Back& b : r.calls) {
            EXPECT_LE(b.points.size(), 1024u) << c.name;
            // Fewer than three points enclose no area, so cutting must not leave such scraps
            // behind.
            EXPECT_GE(b.points.size(), 3u) << c.name;
        }
        // Clear of the many edges near the rim, the area is the polygon's.
        int wrong = 0;
        for (double x = 60.5; x < 940; x += 17)
            for (double y = 60.5; y < 940; y += 17) {
                const double rim = std::hypot(x - 500, y - 500);
                // The circle has radius 450; keeping to 440 leaves 10 dots for rounded points and
                // for cuts close to the rim.
                if (rim > 440) continue;
                // Inside 440 the right answer is the same everywhere: painted for one round, empty
                // for two.
                if (covered(r, x, y) != (c.turn == 1)) ++wrong;
            }
        EXPECT_EQ(0, wrong) << c.name;
    }
}

// A path that wanders and crosses itself everywhere, as paths of imported CAD drawings do.
std::vector<HT_DCI_Point> scribble(int count, unsigned seed) {
    std::vector<HT_DCI_Point> points;
    double x = 500, y = 500;
    for (int i = 0; i < count; ++i) {
        // A linear congruential step in unsigned arithmetic, which wraps by definition, so a seed
        // gives the same path on each run and a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so they are shifted away. The
        // remainder gives 0 to 6.282 radians, about a whole turn.
        const double turn = (seed >> 8) % 6283 / 1000.0;
        // Steps of 60 dots held to 50..950: a path that reaches the border slides along it instead
        // of leaving the tested area.
        x = std::clamp(x + 60 * std::cos(turn), 50.0, 950.0);
        y = std::clamp(y + 60 * std::sin(turn), 50.0, 950.0);
        points.push_back({static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)), 0});
    }
    return points;
}

TEST(Standard_Polygon, SelfIntersectingPolygonsAreCutKeepingTheirEvenOddFill) {
    struct Case {
        const char* name;
        std::vector<HT_DCI_Point> polygon;
    };
    const Case cases[] = {
        {"a star of 1025 points whose edges cross the whole area", regular_polygon(1025, 450, 500, 500, 512)},
        {"a star of 2001 points", regular_polygon(2001, 450, 500, 500, 700)},
        {"a scribble of 2000 points", scribble(2000, 7)},
    };
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        HD_Standard_Draw_DCI_Polygon(r, rendition, int(c.polygon.size()), c.polygon.data(), nullptr);
        ASSERT_GE(r.calls.size(), 2u) << c.name;
        for (const Handed_Back& b : r.calls) EXPECT_LE(b.points.size(), 1024u) << c.name;
        int wrong = 0, checked = 0;
        for (double x = 40.5; x < 960; x += 11)
            for (double y = 40.5; y < 960; y += 11) {
                // Where edges are dense many grid points fall out here, which is why the number
                // checked is itself tested below: with none left, zero wrong would prove nothing.
                if (distance_to_edges(c.polygon, x, y) < 1.5) continue;
                ++checked;
                if (covered(r, x, y) != inside_polygon(c.polygon, x, y)) ++wrong;
            }
        EXPECT_GT(checked, 1000) << c.name;
        EXPECT_EQ(0, wrong) << c.name;
    }
}

// Whether the centre of each dot of a row, x0 <= x < x1, is inside the polygons together by
// the even-odd rule (dot x of row y is the square from (x, y) to (x + 1, y + 1)), found by
// sorting where the edges cross the row's centre line; rows are asked for from the lowest up.
// `ties` marks dots with an edge through their centre, where either answer is right.
class Row_Dots {
public:
    template <class P>
    explicit Row_Dots(const std::vector<std::vector<P>>& polygons) {
        for (const std::vector<P>& polygon : polygons)
            for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                edges_.push_back({double(polygon[i].x), double(polygon[i].y), double(polygon[j].x), double(polygon[j].y)});
        std::sort(edges_.begin(), edges_.end(), [](const Edge& p, const Edge& q) { return p.low() < q.low(); });
    }

    // Answers for dots x0 up to but not including x1, and resets `ties` to the same length. A row
    // below an earlier one must not be asked for: edges that ended before the earlier row are
    // already dropped, and next_ doesn't go back.
    std::vector<char> row(int row, int x0, int x1, std::vector<char>& ties) {
        const double y = row + 0.5;
        for (; next_ < edges_.size() && edges_[next_].low() <= y; ++next_) active_.push_back(edges_[next_]);
        std::erase_if(active_, [y](const Edge& e) { return e.high() < y; });
        std::vector<double> crossings;
        for (const Edge& e : active_)
            if ((e.ay > y) != (e.by > y)) crossings.push_back(e.ax + (y - e.ay) * (e.bx - e.ax) / (e.by - e.ay));
        std::sort(crossings.begin(), crossings.end());
        std::vector<char> in(std::size_t(x1 - x0), 0);
        ties.assign(in.size(), 0);
        std::size_t k = 0;
        bool odd = false;
        for (int x = x0; x < x1; ++x) {
            const double centre = x + 0.5;
            // Each crossing to the left of the centre flips the state, and k only moves forward
            // because both crossings and centres rise. For a crossing at 3.75 dot 3, centre 3.5,
            // is still outside and dot 4, centre 4.5, is inside. Crossings left of x0 are all
            // taken up at the first dot.
            for (; k < crossings.size() && crossings[k] < centre; ++k) odd = !odd;
            in[std::size_t(x - x0)] = odd;
            // After the loop crossings[k] is the nearest one at or right of the centre and
            // crossings[k - 1] the nearest left of it, so these two are enough to find a tie.
            const bool tie = (k < crossings.size() && crossings[k] - centre < 1e-6) || (k > 0 && centre - crossings[k - 1] < 1e-6);
            ties[std::size_t(x - x0)] = tie;
        }
        return in;
    }

private:
    struct Edge {
        double ax, ay, bx, by;
        double low() const { return std::min(ay, by); }
        double high() const { return std::max(ay, by); }
    };
    // edges_ stays sorted by lower end; next_ is the first edge not yet moved into active_.
    std::vector<Edge> edges_, active_;
    std::size_t next_ = 0;
};

// Moves the points by `shift` both ways as floats. The expectation is later worked out from these
// same floats, so their rounding can't make a difference between the two sides.
std::vector<HT_Point> with_real_points(const std::vector<HT_DCI_Point>& polygon, double shift) {
    std::vector<HT_Point> real;
    for (const HT_DCI_Point& p : polygon) real.push_back({float(p.x + shift), float(p.y + shift), 0});
    return real;
}

// Where the edges cross each other so often that cutting would hand on pieces growing with
// the square of the points, the area comes as the dots it covers: each dot of the window is
// painted exactly when its centre is inside the polygon by the even-odd rule (and inside the
// clip contour, read alike, when there is one).
TEST(Standard_Polygon, AreasWhoseEdgesCrossTooOftenComeAsTheDotsTheyCover) {
    struct Case {
        const char* name;
        std::vector<HT_DCI_Point> polygon;
        double shift;  // of real points off the dots' corners; none: integer points
        int window;    // dots across and down from 0; 0: none
        bool clipped = false;  // by the square with a hole
    };
    const Case cases[] = {
        {"a star of 20001 points", regular_polygon(20001, 450, 500, 500, 6665), 0, 0},
        {"the star in real points between dot corners", regular_polygon(20001, 450, 500, 500, 6665), 0.3, 0},
        {"the star beyond the window", regular_polygon(20001, 450, 500, 500, 6665), 0, 640},
        {"the window inside a star a billion dots across", regular_polygon(20001, 1e9, 320 + 3e8, 320, 6665), 0, 640},
        {"the star under a clip contour with a hole", regular_polygon(20001, 450, 500, 500, 6665), 0, 0, true},
    };
    for (const Case& c : cases) {
        Vector_Recorder r;
        // Without a window the options are left untouched, and the star's own extent, 50 to 950,
        // bounds the result.
        if (c.window) {
            r.current_renderer_options().set_window_origin(0, 0);
            r.current_renderer_options().set_window_size(c.window, c.window);
        }
        HT_Rendition rendition(&r);
        if (c.clipped) rendition.modify().clip = contours(square_with_hole);
        const std::vector<HT_Point> real = with_real_points(c.polygon, c.shift);
        if (c.shift != 0) HD_Standard_Draw_DC_Polygon(r, rendition, int(real.size()), real.data(), nullptr);
        else HD_Standard_Draw_DCI_Polygon(r, rendition, int(c.polygon.size()), c.polygon.data(), nullptr);
        ASSERT_FALSE(r.calls.empty()) << c.name;
        std::vector<std::vector<HT_DCI_Point>> pieces;
        for (const Handed_Back& b : r.calls) {
            std::vector<HT_DCI_Point> piece = b.points;
            // Outlines of whole dots have whole corners, so the cast only brings both kinds of
            // call into one list for the checks below.
            for (const HT_Point& p : b.float_points) piece.push_back({std::int32_t(p.x), std::int32_t(p.y), 0});
            EXPECT_LE(piece.size(), 1024u) << c.name;
            // These are limits for corners, not for dots, so the upper one is allowed: dot 639 of
            // a 640 window has its right side at x = 640.
            const int low = c.clipped ? 200 : 0, high = c.clipped ? 600 : c.window ? c.window : 1000;
            for (const HT_DCI_Point& p : piece) EXPECT_TRUE(p.x >= low && p.x <= high && p.y >= low && p.y <= high) << c.name;
            pieces.push_back(std::move(piece));
        }
        const int end = c.window ? c.window : 1000;
        int wrong = 0, inside = 0;
        std::vector<char> ties, clip_ties, no_ties;
        // One sweep over the pieces together, so a dot painted by two of them counts as unpainted.
        // Each Row_Dots remembers how far up it has come, so the rows below have to be asked for
        // in rising order.
        Row_Dots painted_rows(pieces), clip_rows(square_with_hole);
        Row_Dots polygon_rows = c.shift != 0 ? Row_Dots(std::vector<std::vector<HT_Point>>{real})
                                             : Row_Dots(std::vector<std::vector<HT_DCI_Point>>{c.polygon});
        // Every dot of every third row: rows found by sorting take their time.
        for (int row = 0; row < end; row += 3) {
            const std::vector<char> painted = painted_rows.row(row, 0, end, no_ties);
            std::vector<char> expected = polygon_rows.row(row, 0, end, ties);
            if (c.clipped) {
                const std::vector<char> in_clip = clip_rows.row(row, 0, end, clip_ties);
                for (std::size_t x = 0; x < expected.size(); ++x) {
                    expected[x] = expected[x] && in_clip[x];
                    // A dot undecided for the polygon or for the contour is undecided for both
                    // together.
                    ties[x] = ties[x] || clip_ties[x];
                }
            }
            for (std::size_t x = 0; x < painted.size(); ++x) {
                inside += expected[x];
                wrong += !ties[x] && painted[x] != expected[x];
            }
        }
        // Guards against an expectation that is empty by mistake, with which unpainted dots would
        // all agree.
        EXPECT_GT(inside, 5000) << c.name;
        EXPECT_EQ(0, wrong) << c.name;
    }
}

// The cutting asks before each piece: once the job is cancelled, nothing more is cut.
TEST(Standard_Polygon, CuttingStopsAtACancel) {
    struct Cancelling_Recorder : Vector_Recorder {
        // Becomes true as soon as one piece has been recorded, so the first question lets a piece
        // through and the next must stop the work: exactly one call is left.
        bool is_cancelled() override { return !calls.empty(); }
    };
    const struct {
        const char* name;
        std::vector<HT_DCI_Point> polygon;
    } cases[] = {
        {"a circle of 5000 points, cut", regular_polygon(5000, 450, 500, 500)},
        {"a star of 20001 points, as dots", regular_polygon(20001, 450, 500, 500, 9000)},
    };
    for (const auto& c : cases) {
        Cancelling_Recorder r;
        HT_Rendition rendition(&r);
        HD_Standard_Draw_DCI_Polygon(r, rendition, int(c.polygon.size()), c.polygon.data(), nullptr);
        EXPECT_EQ(1u, r.calls.size()) << c.name;
    }
}

// Wherever the cancel falls, while cutting or while going through the dot rows, nothing more
// is handed on after it.
TEST(Standard_Polygon, NothingIsHandedOnAfterACancel) {
    struct Asked_Recorder : Vector_Recorder {
        // cancel_at numbers the question from which the answer is yes, counting from 1; at -1 the
        // recorder only counts. From that question on the answer stays yes, as a cancelled job
        // doesn't resume.
        long asked = 0, cancel_at = -1;
        std::size_t calls_when_cancelled = 0;
        bool is_cancelled() override {
            // Taken at the moment of the first yes, for comparison with the final count: any
            // difference is a piece handed on after the cancel.
            if (++asked == cancel_at) calls_when_cancelled = calls.size();
            return cancel_at >= 0 && asked >= cancel_at;
        }
    };
    const std::vector<HT_DCI_Point> star = regular_polygon(10001, 450, 500, 500, 3334);
    // The uncancelled run tells how many questions there are. The later runs repeat the same
    // input, so their questions come in the same order and a fraction of that number picks a known
    // place.
    Asked_Recorder whole;
    HT_Rendition plain(&whole);
    HD_Standard_Draw_DCI_Polygon(whole, plain, int(star.size()), star.data(), nullptr);
    ASSERT_GT(whole.asked, 100);
    for (double when : {0.0, 0.1, 0.5, 0.9, 0.999}) {
        Asked_Recorder r;
        // Maps 0 to the first question and fractions near 1 to the last ones: of 1001 questions,
        // 1, 101, 501, 901 and 1000.
        r.cancel_at = 1 + std::lround(when * double(whole.asked - 1));
        HT_Rendition rendition(&r);
        HD_Standard_Draw_DCI_Polygon(r, rendition, int(star.size()), star.data(), nullptr);
        EXPECT_EQ(r.calls_when_cancelled, r.calls.size()) << when;
        // Even a cancel close to the end must cost some pieces, which shows that questions are
        // still asked while the last ones are handed on.
        EXPECT_LT(r.calls.size(), whole.calls.size()) << when;
    }
}

// With no clip and only four points the pattern is the one thing to simplify, so the points must
// return in one call, unchanged and in their order.
TEST(Standard_Polygon, RefusedLinePatternAloneHandsTheAreaBackSolid) {
    Vector_Recorder r;
    HT_Rendition rendition(&r);
    rendition.modify().line_pattern = 17;
    const std::vector<HT_DCI_Point> square = {{0, 0, 0}, {80, 0, 0}, {80, 80, 0}, {0, 80, 0}};
    HD_Standard_Draw_DCI_Polygon(r, rendition, 4, square.data(), nullptr);
    ASSERT_EQ(1u, r.calls.size());
    EXPECT_EQ(0, r.calls[0].attributes.line_pattern);
    ASSERT_EQ(4u, r.calls[0].points.size());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(r.calls[0].points[i].x == square[i].x && r.calls[0].points[i].y == square[i].y);
}

TEST(Standard_Polytriangle, ClippedTrianglesBecomePolygonsAndPatternedStripsComeBackSolid) {
    // Triangles 0-1-2 and 1-2-3 share the diagonal x + y = 800 and together make the square up to
    // 800. No grid point of expect_area lies on that diagonal: the sums nearest to 800 are 795 and
    // 808.
    const HT_DCI_Point strip[] = {{0, 0, 0}, {800, 0, 0}, {0, 800, 0}, {800, 800, 0}};
    Vector_Recorder clipped;
    HT_Rendition rendition(&clipped);
    rendition.modify().clip = contours(square_with_hole);
    HD_Standard_Draw_DCI_Polytriangle(clipped, rendition, 4, strip);
    for (const Handed_Back& b : clipped.calls) EXPECT_EQ(HT_ACTION_DCI_POLYGON, b.action);
    expect_area(clipped, [](double x, double y) -> std::optional<bool> { return in_clip(x, y); }, "two triangles over the contour");

    Vector_Recorder patterned;
    HT_Rendition dashed(&patterned);
    dashed.modify().line_pattern = 30;
    HD_Standard_Draw_DCI_Polytriangle(patterned, dashed, 4, strip);
    // Without a clip there is no reason to take the strip apart, so it stays one strip of four
    // points and loses only its pattern.
    ASSERT_EQ(1u, patterned.calls.size());
    EXPECT_EQ(HT_ACTION_DCI_POLYTRIANGLE, patterned.calls[0].action);
    EXPECT_EQ(0, patterned.calls[0].attributes.line_pattern);
    EXPECT_EQ(4u, patterned.calls[0].points.size());
}

TEST(Standard_Fill, HatchesWithLinesOfTheWeightAndStep) {
    struct Case {
        const char* name;
        int fill_pattern;
        bool wide, cross, clipped;
        std::vector<double> angles;  // degrees, of the lines handed back
    };
    const Case cases[] = {
        {"horizontal hatch", 68, false, false, false, {0}},
        {"vertical hatch", 72, true, false, false, {90}},
        {"45 degrees", 69, false, false, false, {45}},
        {"135 degrees", 70, false, false, false, {135}},
        {"crosshatch", 66, false, false, false, {0, 90}},
        {"diagonal crosshatch", 67, false, false, false, {45, 135}},
        {"other pattern, wide area", 80, true, false, false, {0}},
        {"other pattern, tall area", 80, false, false, false, {90}},
        {"crossed", 68, false, true, false, {0, 90}},
        {"clipped", 68, false, false, true, {0}},
    };
    const HT_DCI_Point area[] = {{100, 100, 0}, {700, 100, 0}, {700, 700, 0}, {100, 700, 0}};
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        rendition.modify().fill_pattern = c.fill_pattern;
        rendition.modify().line_pattern = 4;
        if (c.clipped) rendition.modify().clip = contours(square_with_hole);
        HD_Fill_2DI_Polygon(r, rendition, 4, area, 3, 50, c.wide, c.cross);
        ASSERT_FALSE(r.calls.empty()) << c.name;
        std::vector<double> angles;
        for (const Handed_Back& b : r.calls) {
            ASSERT_EQ(HT_ACTION_DCI_POLYLINE, b.action) << c.name;
            EXPECT_EQ(3, b.attributes.line_weight) << c.name;
            EXPECT_EQ(0, b.attributes.line_pattern) << c.name;
            ASSERT_EQ(2u, b.points.size()) << c.name;
            const HT_DCI_Point& p = b.points[0];
            const HT_DCI_Point& q = b.points[1];
            double angle = std::round(std::atan2(q.y - p.y, q.x - p.x) * 180 / std::numbers::pi);
            // A line has no direction, so -45 and 135 degrees are the same hatch and are counted
            // once.
            if (angle < 0) angle += 180;
            if (std::find(angles.begin(), angles.end(), angle) == angles.end()) angles.push_back(angle);
            for (const HT_DCI_Point& e : b.points) {
                // One dot of room beyond the area on each side, for end points rounded to whole
                // dots.
                EXPECT_TRUE(e.x >= 99 && e.x <= 701 && e.y >= 99 && e.y <= 701) << c.name;
                if (c.clipped) {
                    EXPECT_TRUE(e.x >= 199 && e.x <= 601 && e.y >= 199 && e.y <= 601) << c.name;
                }
            }
            // Whole steps of 50 from the origin across the lines.
            const double a = angle * std::numbers::pi / 180;
            // The distance of the line from the origin, measured at right angles to it, in steps.
            // A level line at y = 400 gives 8, an upright one at x = 150 gives -3. Counting from
            // the origin and not from the area lets the hatches of neighbouring areas meet. The
            // 0.03 allows 1.5 dots for rounding on slanted lines.
            const double across = (-p.x * std::sin(a) + p.y * std::cos(a)) / 50;
            EXPECT_NEAR(std::round(across), across, 0.03) << c.name;
        }
        std::sort(angles.begin(), angles.end());
        EXPECT_EQ(c.angles, angles) << c.name;
        if (c.clipped) {
            // A horizontal line through the hole is two pieces.
            int through_hole = 0;
            // Line y = 400 is step 8 and passes through the hole at 350 to 450, leaving the pieces
            // from 200 to 350 and from 450 to 600.
            for (const Handed_Back& b : r.calls) through_hole += b.points[0].y == 400;
            EXPECT_EQ(2, through_hole);
        }
    }
}

// An area whose points reach across the coordinate range is hatched only over the window.
TEST(Standard_Fill, HatchesOnlyOverTheWindow) {
    Vector_Recorder r;
    r.current_renderer_options().set_window_origin(0, 0);
    r.current_renderer_options().set_window_size(1000, 800);
    HT_Rendition rendition(&r);
    rendition.modify().fill_pattern = 66;  // crosshatch
    const HT_DCI_Point huge[] = {{-1'000'000'000, -1'000'000'000, 0}, {1'000'000'000, -1'000'000'000, 0},
                                 {1'000'000'000, 1'000'000'000, 0}, {-1'000'000'000, 1'000'000'000, 0}};
    HD_Fill_2DI_Polygon(r, rendition, 4, huge, 1, 50, true, false);
    // Lines 50 dots apart over 1000 x 800 dots: 16 across and 20 down, less those on the edges.
    EXPECT_GE(r.calls.size(), 34u);
    EXPECT_LE(r.calls.size(), 36u);
    for (const Handed_Back& b : r.calls)
        for (const HT_DCI_Point& e : b.points) EXPECT_TRUE(e.x >= 0 && e.x <= 999 && e.y >= 0 && e.y <= 799);
}

// A polygon whose edges cross each other too often to resolve is hatched as it is: every piece
// of line lies inside it by the even-odd rule, within the window and the clip contour.
TEST(Standard_Fill, HatchesAPolygonWhoseEdgesCrossTooOftenToResolve) {
    // Turn 3333 is odd, so the star's middle is solid to about 225 dots from the centre. The hatch
    // lines crossing it give the long pieces that the check below relies on.
    const std::vector<HT_DCI_Point> star = regular_polygon(10001, 450, 500, 500, 3333);
    for (bool clipped : {false, true}) {
        Vector_Recorder r;
        r.current_renderer_options().set_window_origin(0, 0);
        r.current_renderer_options().set_window_size(800, 700);
        HT_Rendition rendition(&r);
        rendition.modify().fill_pattern = 66;  // crosshatch
        if (clipped) rendition.modify().clip = contours(square_with_hole);
        // Lines 55 dots apart: none along the contour's edges.
        HD_Fill_2DI_Polygon(r, rendition, int(star.size()), star.data(), 1, 55, true, false);
        ASSERT_GE(r.calls.size(), 100u) << clipped;
        int wrong = 0, checked = 0;
        for (const Handed_Back& b : r.calls) {
            ASSERT_EQ(2u, b.points.size());
            for (const HT_DCI_Point& e : b.points) EXPECT_TRUE(e.x >= 0 && e.x <= 799 && e.y >= 0 && e.y <= 699) << clipped;
            // Most pieces are slivers between edges a fraction of a dot apart: the long ones tell.
            if (std::abs(b.points[1].x - b.points[0].x) + std::abs(b.points[1].y - b.points[0].y) < 20) continue;
            // The middle of a piece is tested, since its ends lie on edges, where inside and
            // outside can't be told apart.
            const double x = (b.points[0].x + b.points[1].x) / 2.0, y = (b.points[0].y + b.points[1].y) / 2.0;
            if (distance_to_edges(star, x, y) < 1.5) continue;
            ++checked;
            wrong += !inside_polygon(star, x, y) || (clipped && !in_clip(x, y));
        }
        EXPECT_GT(checked, 10) << clipped;
        EXPECT_EQ(0, wrong) << clipped;
    }
}

// A renderer whose actions are the standard routines themselves: what they hand back comes
// straight back to them.
class Standard_Only : public HT_Renderer_Data {
public:
    Standard_Only() {
        set_standard_actions(true);
        current_renderer_options().set_pattern_scale(300);
    }
};

TEST(Standard_Routines, PrimitivesHandedBackAgainEndInsteadOfRecursing) {
    struct Case {
        const char* name;
        std::function<void(HT_Renderer_Data&, const HT_Rendition&)> draw;
    };
    const std::vector<HT_DCI_Point> square = {{0, 0, 0}, {800, 0, 0}, {800, 800, 0}, {0, 800, 0}};
    // Over the limit of 1024 points, so that cutting is among the steps that come back round.
    const std::vector<HT_DCI_Point> large = regular_polygon(3000, 400, 400, 400);
    const HT_DCI_Point diagonal[] = {{0, 0, 0}, {800, 800, 0}};
    const Case cases[] = {
        {"polyline", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Standard_Draw_DCI_Polyline(r, s, 2, diagonal); }},
        {"polygon", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Standard_Draw_DCI_Polygon(r, s, 4, square.data(), nullptr); }},
        {"large polygon", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Standard_Draw_DCI_Polygon(r, s, 3000, large.data(), nullptr); }},
        {"float polygon", [&](HT_Renderer_Data& r, const HT_Rendition& s) {
             const HT_Point p[] = {{0, 0, 0}, {800, 0, 0}, {800, 800, 0}};
             HD_Standard_Draw_DC_Polygon(r, s, 3, p, nullptr);
         }},
        {"triangles", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Standard_Draw_DCI_Polytriangle(r, s, 4, square.data()); }},
        {"arc", [&](HT_Renderer_Data& r, const HT_Rendition& s) {
             HD_Standard_Draw_DCI_Elliptical_Arc(r, s, {400, 400, 0}, {300, 100, 0}, 0, 6, 0.5, nullptr);
         }},
        {"dot", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Standard_Draw_DCI_Dot(r, s, {400, 250, 0}, nullptr); }},
        {"fill", [&](HT_Renderer_Data& r, const HT_Rendition& s) { HD_Fill_2DI_Polygon(r, s, 4, square.data(), 1, 60, true, false); }},
    };
    for (const Case& c : cases) {
        Standard_Only renderer;
        HT_Rendition rendition(&renderer);
        // Clip and pattern together give the first call something to simplify. Each return has
        // less left to do, until a primitive arrives that can't be made simpler; that one must end
        // in HT_Not_Supported, where endless recursion would exhaust the stack.
        rendition.modify().clip = contours(square_with_hole);
        rendition.modify().line_pattern = 20;
        EXPECT_THROW(c.draw(renderer, rendition), HT_Not_Supported) << c.name;
    }
    // Simple already: nothing for the host to simplify.
    Standard_Only renderer;
    // No clip, no pattern and few points: the exception has to come from the first call, without a
    // primitive being handed back at all.
    HT_Rendition plain(&renderer);
    EXPECT_THROW(HD_Standard_Draw_DCI_Polyline(renderer, plain, 4, square.data()), HT_Not_Supported);
    EXPECT_THROW(HD_Standard_Draw_DCI_Polygon(renderer, plain, 4, square.data(), nullptr), HT_Not_Supported);
    EXPECT_THROW(HD_Standard_Draw_DCI_Polytriangle(renderer, plain, 4, square.data()), HT_Not_Supported);
}

}  // namespace
}  // namespace trv8::test
