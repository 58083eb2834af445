// Polylines, polygons, float polygons and triangle strips written by the driver: moves in plot
// coordinates, polygon mode, the size limits and rounding, and cancellation.
#include <cmath>
#include <numbers>

#include "vector_fixture.h"

namespace trv8::test {
namespace {

// Starts at the rightmost point and goes round by equal angles. With radius 1000 about 1200, 1200
// the coordinates stay within 200 to 2200, inside the window of 0 to 2361. Even 3000 points are
// about two units apart, so neighbours do not round to the same point and PA commands can be
// counted.
std::vector<HT_DCI_Point> regular_polygon(int count, int radius, int cx, int cy) {
    std::vector<HT_DCI_Point> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        points.push_back({cx + static_cast<std::int32_t>(std::lround(radius * std::cos(a))),
                          cy + static_cast<std::int32_t>(std::lround(radius * std::sin(a))), 0});
    }
    return points;
}

// The polygon groups of a command list: the commands from each PM0 to its FP.
std::vector<Commands> polygon_groups(const Commands& all) {
    // The order of the three tests in the loop puts both PM0 and FP into the group. Commands
    // between an FP and the next PM0 belong to none.
    std::vector<Commands> groups;
    bool inside = false;
    for (const std::string& c : all) {
        if (c == "PM0") groups.emplace_back(), inside = true;
        if (inside) groups.back().push_back(c);
        if (c == "FP") inside = false;
    }
    return groups;
}

class Vector_Actions : public Vector_Test {};

// Plot x runs against the device's x: 10 becomes 2361 - 10 = 2351. Where the pen already stands at
// the first point no move is written, a repeated point adds nothing, and a single point becomes a
// small rectangle.
TEST_F(Vector_Actions, PolylineMovesInPlotCoordinates) {
    struct Case {
        const char* name;
        std::vector<HT_DCI_Point> points;
        Commands moves;  // the page start left the pen up at 0,0
    };
    const long e = 2361;  // 100 mm at 600 dpi, less one
    const Case cases[] = {
        {"two points", {{10, 20, 0}, {30, 40, 0}}, {"PA2351,20", "PD", "PA2331,40"}},
        {"starting where the pen is", {{e, 0, 0}, {e - 5, 7, 0}}, {"PD", "PA5,7"}},
        {"a repeated point", {{10, 20, 0}, {10, 20, 0}, {11, 20, 0}}, {"PA2351,20", "PD", "PA2350,20"}},
        {"one point is a point", {{10, 20, 0}}, {"PA2351,20", "RR2,2"}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        begin();
        // The expected moves are worked out from this extent, so the case stops here if the page
        // is not the one assumed.
        ASSERT_EQ(e, driver->current_renderer_options().window_extent().x_max);
        driver->draw_polyline(rendition(), static_cast<int>(c.points.size()), c.points.data());
        // Pen selection and other set-up commands are filtered out. PU is kept in the filter to
        // show that none is written, as the pen is already up.
        EXPECT_EQ(c.moves, only(commands(), {"PU", "PD", "PA", "RR"})) << c.name;
    }
}

TEST_F(Vector_Actions, PolygonIsWrittenInPolygonModeAndLeavesThePenDownAtItsStart) {
    begin();
    const HT_DCI_Point points[] = {{10, 20, 0}, {10, 20, 0}, {50, 20, 0}, {50, 60, 0}};
    driver->draw_polygon(rendition(), 4, points, nullptr);
    // The first vertex after PM0 repeats the start and is written all the same.
    EXPECT_EQ((Commands{"PW0.000000", "SP1", "AC2351,20", "FT", pa(10, 20), "PM0", "PD", pa(50, 20), pa(50, 60), "PM2",
                        "FP"}),
              commands());
    // The driver's record of the pen has to agree with the plotter, because the next primitive
    // decides from it whether to write a PU and a move.
    EXPECT_FALSE(driver->m_pen_up);
    EXPECT_EQ(plot_x(10), driver->m_current_x);
    EXPECT_EQ(20, driver->m_current_y);

    // The next primitive lifts the pen first, and a polygon that starts where the pen is, with
    // the pen up, needs no move before PM0.
    const HT_DCI_Point start_here[] = {{10, 20, 0}, {60, 20, 0}, {60, 90, 0}};
    // Passes the last two points only, so the line starts away from the polygon's start and needs
    // both the PU and the move.
    driver->draw_polyline(rendition(), 2, start_here + 1);
    EXPECT_EQ((Commands{"PU", pa(60, 20), "PD", pa(60, 90)}), commands());
    // Puts the pen, lifted, on the polygon's first vertex; take() then discards that move so that
    // the list below holds the polygon alone. Width, pen and fill type are unchanged since the
    // first polygon and are not written again.
    driver->move_to(plot_x(10), 20, true);
    take();
    driver->draw_polygon(rendition(), 3, start_here, nullptr);
    EXPECT_EQ((Commands{"AC2351,20", "PM0", "PD", pa(60, 20), pa(60, 90), "PM2", "FP"}), commands());
}

// A polygon of 1024 points is one group with 1023 PA commands, since its first vertex is the pen
// position before PM0. From 1025 on, the host cuts the area into pieces, and each piece has to
// keep to the same limit.
TEST_F(Vector_Actions, PolygonsOfUpTo1024PointsAreTheDrivers) {
    for (int count : {3, 1024, 1025, 3000}) {
        begin();
        const std::vector<HT_DCI_Point> points = regular_polygon(count, 1000, 1200, 1200);
        driver->draw_polygon(rendition(), count, points.data(), nullptr);
        const Commands all = commands();
        const std::vector<Commands> groups = polygon_groups(all);
        if (count <= 1024) {
            ASSERT_EQ(1u, groups.size()) << count;
            EXPECT_EQ(count - 1, static_cast<int>(only(groups[0], {"PA"}).size())) << count;
        } else {
            EXPECT_GE(groups.size(), 2u) << count << ": cut by the host";
            for (const Commands& g : groups) EXPECT_LE(only(g, {"PA"}).size(), 1023u) << count;
        }
    }
}

// The results agree with floor(x + 0.5): -2.5 gives -2 and -0.6 gives -1. Replacing this by lround
// would turn -2.5 into -3.
TEST_F(Vector_Actions, FloatPolygonRoundsHalvesAwayFromZeroAboveAndTowardsItBelow) {
    struct Case {
        float x;
        long rounded;
    };
    const Case cases[] = {{-2.5f, -2}, {2.5f, 3}, {-0.4f, 0}, {-0.5f, 0}, {-0.6f, -1}, {0.49f, 0}, {7.0f, 7}};
    for (const Case& c : cases) {
        begin();
        const HT_Point points[] = {{c.x, 300, 0}, {100, 300, 0}, {100, 400, 0}};
        driver->draw_polygon_float(rendition(), 3, points, nullptr);
        // The fill anchor is written at the first vertex, so the first AC shows how that vertex
        // was rounded.
        const Commands moves = only(commands(), {"AC"});
        EXPECT_EQ("AC" + std::to_string(plot_x(c.rounded)) + ",300", moves.at(0)) << c.x;
    }
}

// Five points give three triangles, points i to i + 2. The first vertex of each is the pen
// position before PM0, so the group itself holds moves to the other two.
TEST_F(Vector_Actions, TriangleStripWritesOneGroupPerTriangleEachFromAPenUpMove) {
    begin();
    const HT_DCI_Point strip[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}, {0, 200, 0}};
    driver->draw_polytriangle(rendition(), 5, strip);
    const Commands all = commands();
    const std::vector<Commands> groups = polygon_groups(all);
    ASSERT_EQ(3u, groups.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ((Commands{"PM0", "PD", pa(strip[i + 1].x, strip[i + 1].y), pa(strip[i + 2].x, strip[i + 2].y), "PM2", "FP"}), groups[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ((Commands{"PW0.000000", "SP1", "AC2361,0", "FT", pa(0, 0), "PM0"}), Commands(all.begin(), all.begin() + 6));
    // Each later triangle starts with the pen lifted from the previous one's first vertex.
    int triangle = 0;
    // The counter goes up at each PM0, and the first one is skipped because its opening is checked
    // above. At the second PM0 it becomes 2, so strip[1] is that triangle's first vertex. Stepping
    // back two commands is in range, as the first PM0 is already the sixth command.
    for (auto c = all.begin(); c != all.end(); ++c) {
        if (*c != "PM0" || triangle++ == 0) continue;
        EXPECT_EQ((Commands{"PU", pa(strip[triangle - 1].x, strip[triangle - 1].y)}), Commands(c - 2, c)) << triangle;
    }
}

// Polygons with two points must write nothing at all. For the strips just the drawing and polygon
// commands are ruled out, so attributes may still be written.
TEST_F(Vector_Actions, TooFewPointsDrawNoArea) {
    begin();
    const HT_DCI_Point two[] = {{0, 0, 0}, {100, 0, 0}};
    driver->draw_polygon(rendition(), 2, two, nullptr);
    const HT_Point two_float[] = {{0, 0, 0}, {100, 0, 0}};
    driver->draw_polygon_float(rendition(), 2, two_float, nullptr);
    EXPECT_EQ(Commands{}, commands());
    driver->draw_polytriangle(rendition(), 2, two);
    driver->draw_polytriangle(rendition(), 0, two);
    EXPECT_EQ(Commands{}, only(commands(), {"PM", "FP", "PA", "PD"}));
}

// Without an explicit colour the rendition's red selects pen 2. The second polygon has the same
// red rendition, but the green passed with it wins and selects pen 3.
TEST_F(Vector_Actions, ExplicitColourChoosesThePenOnly) {
    begin();
    const HT_DCI_Point points[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    driver->draw_polygon(rendition([](auto& a) { a.color = rgb(255, 0, 0); }), 3, points, nullptr);
    const HT_RGB32 green = rgb(0, 255, 0);
    driver->draw_polygon(rendition([](auto& a) { a.color = rgb(255, 0, 0); }), 3, points, &green);
    EXPECT_EQ((Commands{"SP2", "SP3"}), only(commands(), {"SP", "PC"}));
}

TEST_F(Vector_Actions, ExplicitColourAlsoColoursTheHostsHatchingAndKeepsAVirtualPenNumber) {
    // The hatching lines come back through the polyline action with the colour on their rendition.
    begin();
    const HT_DCI_Point area[] = {{0, 0, 0}, {600, 0, 0}, {600, 300, 0}, {0, 300, 0}};
    const HT_RGB32 green = rgb(0, 255, 0);
    driver->draw_polygon(rendition([](auto& a) { a.fill_pattern = 68; }), 4, area, &green);
    const Commands hatched = commands();
    // One SP3 for the whole area: had a hatching line lost the explicit colour, another pen
    // selection would appear in the list.
    EXPECT_EQ((Commands{"SP3"}), only(hatched, {"SP", "PC"}));
    EXPECT_GE(count_of(hatched, "PD"), 5);

    config().get_res_color_mem_configuration()->name = u"255_Virtual_Pens";
    begin();
    // With virtual pens the rendition's number 9 is used as it stands, and the green does not
    // replace it.
    driver->draw_polygon(rendition([](auto& a) { a.color_index = 9; }), 4, area, &green);
    EXPECT_EQ((Commands{"SP9"}), only(commands(), {"SP", "PC"}));
}

// Two polylines share one PE run: the first point of each is a pen-up move, the second is drawn,
// and the coordinates are mirrored as elsewhere.
TEST_F(Vector_Actions, EncodedPolylinesContinueOneRunUntilAnotherCommand) {
    set_encoded_polylines();
    begin();
    const HT_DCI_Point first[] = {{10, 20, 0}, {30, 40, 0}};
    const HT_DCI_Point second[] = {{50, 60, 0}, {70, 80, 0}};
    driver->draw_polyline(rendition(), 2, first);
    driver->draw_polyline(rendition(), 2, second);
    const HT_DCI_Point area[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    driver->draw_polygon(rendition(), 3, area, nullptr);
    const auto written = pieces();
    const std::vector<const decoder::Piece*> runs = decoder::find_hpgl(written, "PE");
    // More than one run is allowed, because the polygon may write its own; the polylines are in
    // the first.
    ASSERT_GE(runs.size(), 1u);
    const long e = plot_x(0);
    EXPECT_EQ((std::vector<decoder::PePoint>{{e - 10, 20, true, true, 0}, {e - 30, 40, false, true, 0},
                                             {e - 50, 60, true, true, 0}, {e - 70, 80, false, true, 0}}),
              runs[0]->pe_points());
    EXPECT_TRUE(runs[0]->terminated) << "closed before the polygon's anchor";
    EXPECT_EQ("AC", decoder::hpgl_commands(written).at(3).substr(0, 2));
}

// Sets up a page whose next cancellation question is answered "cancelled". The tests then look at
// where the driver asks and how it closes what it has begun.
class Cancelled_Picture : public Vector_Test {
protected:
    void SetUp() override {
        // The page is begun before the answer is armed, so that its start is not cancelled.
        Vector_Test::SetUp();
        begin();
        status.cancel_after = 0;  // the first question is answered "cancelled"
    }
    // The commands a cancelled action wrote up to the end of the job, and that the host's own
    // end of the picture then writes nothing.
    std::string finish_and_expect_nothing_more() {
        // The writes are joined first, since a searched text may be split over two of them. Taking
        // them before end_picture_all keeps the cancelled action's output apart from the host's
        // end.
        std::string job;
        for (const std::string& w : take()) job += w;
        driver->end_picture_all();
        EXPECT_TRUE(take().empty()) << "the host's end_picture writes nothing";
        return job;
    }
};

// The search resumes one character after each match, so overlapping matches count as well: "aa"
// occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Cancelled_Picture, PolylineStopsAtItsTenthPointAndEndsTheJobOnce) {
    const std::vector<HT_DCI_Point> points = regular_polygon(25, 500, 1000, 1000);
    driver->draw_polyline(rendition(), 25, points.data());
    // One question is enough: after the "cancelled" the driver does not ask again.
    EXPECT_EQ(1, status.queries);
    const std::string job = finish_and_expect_nothing_more();
    EXPECT_EQ(1, occurrences(job, ";PUSP0;PG;"));
    EXPECT_EQ(1, occurrences(job, "@PJL EOJ"));
    // The text is cut at the end of the page, which leaves the moves to points 0 to 10; the other
    // 14 of the 25 must not be written.
    EXPECT_EQ(11, occurrences(job.substr(0, job.find(";PUSP0;PG;")), "PA")) << "points 0 to 10";
}

TEST_F(Cancelled_Picture, PolygonIsClosedBeforeTheJobEnds) {
    const std::vector<HT_DCI_Point> points = regular_polygon(25, 500, 1000, 1000);
    driver->draw_polygon(rendition(), 25, points.data(), nullptr);
    const std::string job = finish_and_expect_nothing_more();
    EXPECT_EQ(11, occurrences(job.substr(0, job.find(";PUSP0;PG;")), "PA"));
    // Polygon mode has to be left before the page is ended. If PM2FP were missing, find would
    // return npos, the largest value, and the comparison would fail too.
    EXPECT_LT(job.find("PM2FP"), job.find(";PUSP0;PG;"));
    EXPECT_EQ(1, occurrences(job, "@PJL EOJ"));
}

TEST_F(Cancelled_Picture, TriangleStripAsksAtItsFirstTriangle) {
    const HT_DCI_Point strip[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}, {0, 200, 0}};
    driver->draw_polytriangle(rendition(), 5, strip);
    const std::string job = finish_and_expect_nothing_more();
    // The same strip gives three groups when it is not cancelled. Here the first triangle is
    // completed and the other two are dropped.
    EXPECT_EQ(1, occurrences(job, "PM2FP"));
    EXPECT_EQ(1, occurrences(job, "@PJL EOJ"));
}

// Ten points have the indices 0 to 9 and do not reach point 10, where the longer polyline above
// was stopped. Any question would be answered "cancelled", so the output must also remain
// unfailed.
TEST_F(Cancelled_Picture, ShortPrimitivesNeverAsk) {
    const std::vector<HT_DCI_Point> points = regular_polygon(10, 500, 1000, 1000);
    driver->draw_polyline(rendition(), 10, points.data());
    driver->draw_polygon(rendition(), 10, points.data(), nullptr);
    EXPECT_EQ(0, status.queries);
    EXPECT_FALSE(driver->m_output_failed);
}

}  // namespace
}  // namespace trv8::test
