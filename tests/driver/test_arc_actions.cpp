// Circles, arcs and points written by the driver; ellipses and adaptive patterns left to the host.
#include <cmath>
#include <numbers>

#include "vector_fixture.h"

namespace trv8::test {
namespace {

// 2π rounded to single precision and widened again, about 1.7e-7 more than the double value.
constexpr double single_two_pi = 6.2831854820251465;
const HT_DCI_Point center{1000, 800, 0};

class Arc_Actions : public Vector_Test {
protected:
    // Draws around center and returns just the pen, move, circle and arc commands, in order; pen
    // selection, width and other commands are filtered out.
    Commands arc(double start, double end, double rotation, HT_DCI_Point radii = {300, 300, 0}, const Set_Attributes& set = {}) {
        driver->draw_elliptical_arc(rendition(set), center, radii, start, end, rotation, nullptr);
        return only(commands(), {"PU", "PD", "PA", "CI", "AA"});
    }
};

TEST_F(Arc_Actions, FullSingleTurnIsACircle) {
    struct Case {
        double start, end, rotation;
        bool circle;
    };
    // Neither the start angle nor the rotation matters for a full circle: 1.5 to 1.5 + 2π gives
    // the same CI300 as 0 to 2π.
    const Case cases[] = {
        {0, single_two_pi, 0, true},
        {0, single_two_pi, 1.0, true},
        {1.5, 1.5 + single_two_pi, 0, true},
        {0, 2 * std::numbers::pi, 0, false},  // the full-precision 2π misses the tolerance
    };
    for (const Case& c : cases) {
        begin();
        const Commands circle = {pa(1000, 800), "CI300"};
        // The fallback arc starts at angle 0 on the circle, x = 1000 + 300 = 1300, and turns the
        // whole 360 degrees from there.
        const Commands whole_turn_of_arc = {pa(1300, 800), "PD", "AA" + std::to_string(plot_x(1000)) + ",800,-360.0"};
        EXPECT_EQ(c.circle ? circle : whole_turn_of_arc, arc(c.start, c.end, c.rotation)) << c.start << " " << c.end << " " << c.rotation;
    }
}

TEST_F(Arc_Actions, ArcStartsAtItsFirstAngleAndSweepsAgainstPlotX) {
    struct Case {
        const char* name;
        double start, end, rotation;
        HT_DCI_Point from;
        std::string sweep;
    };
    const double quarter = std::numbers::pi / 2;
    // The written sweep is start minus end in degrees, and the rotation shifts only the starting
    // point. In the last case 30 to 330 degrees gives -300.0, starting at x = 1000 + 300 cos 30° ≈
    // 1260 and y = 800 + 300 sin 30° = 950. In the second, 0 plus a quarter turn starts at (1000,
    // 800 + 300).
    const Case cases[] = {
        {"quarter", 0, quarter, 0, {1300, 800, 0}, "-90.0"},
        {"quarter turned by a quarter", 0, quarter, quarter, {1000, 1100, 0}, "-90.0"},
        {"clockwise half", quarter, -quarter, 0, {1000, 1100, 0}, "180.0"},
        {"most of a turn", 0.5235987755982988, 5.759586531581287, 0, {1260, 950, 0}, "-300.0"},
    };
    for (const Case& c : cases) {
        begin();
        EXPECT_EQ((Commands{pa(c.from.x, c.from.y), "PD", "AA" + std::to_string(plot_x(1000)) + ",800," + c.sweep}),
                  arc(c.start, c.end, c.rotation))
            << c.name;
        EXPECT_FALSE(driver->m_pen_up) << c.name;
    }
}

TEST_F(Arc_Actions, PenStaysDownAtTheArcsEnd) {
    begin();
    arc(0, std::numbers::pi / 2, 0);
    // The tracked position is the arc's end, a quarter turn on at device point (1000, 1100), with
    // x held in plot coordinates.
    EXPECT_EQ(plot_x(1000), driver->m_current_x);
    EXPECT_EQ(1100, driver->m_current_y);
    const HT_DCI_Point line[] = {{10, 10, 0}, {20, 10, 0}};
    driver->draw_polyline(rendition(), 2, line);
    // PU comes first because the arc left the pen down; without it the move to (10, 10) would draw
    // a line.
    EXPECT_EQ((Commands{"PU", pa(10, 10), "PD", pa(20, 10)}), commands());
}

TEST_F(Arc_Actions, EllipseAndAdaptiveArcsAreTheHosts) {
    struct Case {
        const char* name;
        HT_DCI_Point radii;
        int pattern;
        bool adaptive;
        bool plotter_arc;  // CI written
    };
    // The plotter draws a circle only for equal radii. The adaptive flag counts only together with
    // a line pattern: pattern 3 with it goes to the host, while pattern 0 with it remains a CI.
    const Case cases[] = {
        {"radii 100 and 101", {100, 101, 0}, 0, false, false},
        {"dashed, adaptive", {300, 300, 0}, 3, true, false},
        {"dashed", {300, 300, 0}, 3, false, true},
        {"solid, adaptive flag alone", {300, 300, 0}, 0, true, true},
        {"pattern for the host", {300, 300, 0}, 20, false, false},
    };
    for (const Case& c : cases) {
        begin();
        const Commands written =
            arc(0, single_two_pi, 0, c.radii, [&](auto& a) { a.line_pattern = c.pattern, a.adaptive_pattern = c.adaptive; });
        EXPECT_EQ(c.plotter_arc, count_of(written, "CI" + std::to_string(c.radii.x)) == 1) << c.name;
        // No case may fall back to AA, since the angles here make a full single-precision turn.
        EXPECT_EQ(0, static_cast<int>(only(written, {"AA"}).size())) << c.name;
        if (!c.plotter_arc) {
            EXPECT_GE(only(written, {"PA"}).size(), 20u) << c.name << ": drawn as lines by the host";
        }
    }
}

class Point_Action : public Vector_Test {};

TEST_F(Point_Action, PenDownDotOrARectangleOfAThreeHundredthInch) {
    struct Case {
        float dpi_x, dpi_y;
        std::string last;
    };
    // The side is the resolution divided by 300 with the fraction dropped, taken per axis: 1016 /
    // 300 = 3.39 gives 3, and 1200 by 600 gives 4,2. At 599 the quotient 1.997 drops to 1, where a
    // pen-down dot is enough; rounding would have given RR2,2.
    const Case cases[] = {{300, 300, "PD"}, {599, 599, "PD"}, {600, 600, "RR2,2"}, {1200, 600, "RR4,2"}, {1016, 1016, "RR3,3"}};
    for (const Case& c : cases) {
        set_resolution(c.dpi_x, c.dpi_y);
        begin();
        const HT_DCI_Point at{40, 50, 0};
        driver->draw_dot(rendition(), at, nullptr);
        const Commands written = commands();
        // Stops the test before end() - 2 could step outside a shorter list.
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ((Commands{pa(40, 50), c.last}), Commands(written.end() - 2, written.end())) << c.dpi_x << "x" << c.dpi_y;
    }
}

TEST_F(Point_Action, ClippedPointIsDrawnOnlyInside) {
    begin();
    auto clip = HT_Make<HT_Contour_Set_Data>(std::vector<HT_Contour_Set_Data::Contour>{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}});
    const HT_Rendition clipped = rendition([&](auto& a) { a.clip = clip; });
    driver->draw_dot(clipped, {150, 50, 0}, nullptr);
    // A point outside the clip writes nothing at all, not even a pen or width selection.
    EXPECT_EQ(Commands{}, commands());
    const HT_RGB32 blue = rgb(0, 0, 255);
    driver->draw_dot(clipped, {50, 50, 0}, &blue);
    // The width and pen therefore appear only now, with the first visible point, and the colour
    // passed to draw_dot picks the pen.
    EXPECT_EQ((Commands{"PW0.000000", "SP5", pa(50, 50), "RR2,2"}), commands());
}

}  // namespace
}  // namespace trv8::test
