// Primitives the plotter cannot draw exactly reach the job through the host's standard
// routines: as lines and polygons inside the clip contour, as dash pieces of the pattern, as
// hatching lines and as the chords of an ellipse. Coordinates are read back from the job.
#include <cmath>
#include <numbers>

#include "vector_fixture.h"

namespace trv8::test {
namespace {

// A clip contour: the square 200..600 with a square hole 350..450.
HT_Smart_Pointer<HT_Contour_Set_Data> square_with_hole() {
    return HT_Make<HT_Contour_Set_Data>(std::vector<HT_Contour_Set_Data::Contour>{
        {{200, 200, 0}, {600, 200, 0}, {600, 600, 0}, {200, 600, 0}},
        {{350, 350, 0}, {450, 350, 0}, {450, 450, 0}, {350, 450, 0}}});
}

// Inside the clip, or within a dot of its edge (coordinates are rounded to dots).
bool within_clip(const HT_DCI_Point& p) {
    const bool in_square = p.x >= 199 && p.x <= 601 && p.y >= 199 && p.y <= 601;
    const bool in_hole = p.x > 351 && p.x < 449 && p.y > 351 && p.y < 449;
    return in_square && !in_hole;
}

class Host_Fallbacks : public Vector_Test {
protected:
    long x_max() const { return driver->current_renderer_options().window_extent().x_max; }
};

TEST_F(Host_Fallbacks, ClippedPolylineAndPolygonStayInsideTheContour) {
    struct Case {
        const char* name;
        std::function<void(HPGL2_Driver&, const HT_Rendition&)> draw;
        bool polygons;
    };
    const HT_DCI_Point across[] = {{0, 400, 0}, {800, 400, 0}, {800, 410, 0}, {0, 420, 0}};
    const HT_DCI_Point big[] = {{100, 100, 0}, {700, 150, 0}, {650, 700, 0}, {120, 640, 0}};
    const HT_Point big_float[] = {{100.2f, 100, 0}, {700, 150.7f, 0}, {650, 700, 0}, {120, 640, 0}};
    const Case cases[] = {
        {"polyline", [&](HPGL2_Driver& d, const HT_Rendition& r) { d.draw_polyline(r, 4, across); }, false},
        {"polygon", [&](HPGL2_Driver& d, const HT_Rendition& r) { d.draw_polygon(r, 4, big, nullptr); }, true},
        {"float polygon", [&](HPGL2_Driver& d, const HT_Rendition& r) { d.draw_polygon_float(r, 4, big_float, nullptr); }, true},
        {"triangle strip", [&](HPGL2_Driver& d, const HT_Rendition& r) { d.draw_polytriangle(r, 4, big); }, true},
    };
    for (const Case& c : cases) {
        begin();
        c.draw(*driver, rendition([](auto& a) { a.clip = square_with_hole(); }));
        const auto written = pieces();
        const std::vector<HT_DCI_Point> points = device_points(written, x_max());
        ASSERT_FALSE(points.empty()) << c.name;
        for (const HT_DCI_Point& p : points) EXPECT_TRUE(within_clip(p)) << c.name << ": " << p.x << "," << p.y;
        EXPECT_EQ(c.polygons, decoder::first_hpgl(written, "PM") != nullptr) << c.name;
        if (!c.polygons) {
            // The line across is cut at the hole: four pieces, each from a pen-up move.
            EXPECT_EQ(4, count_of(decoder::hpgl_commands(written), "PD")) << c.name;
        }
    }
}

TEST_F(Host_Fallbacks, PatternAboveSixteenIsDrawnAsItsDashes) {
    begin();
    // Pattern 17: 1 inch (600 dots) of dash 35 %, blank 10 %, dash 35 %, blank 10 %, dot, blank 10 %.
    const HT_DCI_Point line[] = {{100, 300, 0}, {1400, 300, 0}};
    driver->draw_polyline(rendition([](auto& a) { a.line_pattern = 17; }), 2, line);
    const Commands written = commands();
    EXPECT_EQ(Commands{}, only(written, {"LT", "UL"}));
    // Each dash from the pen-down to the last move before the pen goes up; a dot has no move.
    std::vector<std::pair<long, long>> dashes;  // device x from, to
    long at = 0;
    bool down = false;
    for (const std::string& c : written) {
        if (c == "PD") dashes.emplace_back(at, at), down = true;
        if (c == "PU") down = false;
        if (c.rfind("PA", 0) != 0) continue;
        at = x_max() - std::stol(c.substr(2));
        if (down) dashes.back().second = at;
    }
    const std::vector<std::pair<long, long>> expected = {
        {100, 310}, {370, 580}, {640, 640}, {700, 910}, {970, 1180}, {1240, 1240}, {1300, 1400}};
    EXPECT_EQ(expected, dashes);
}

TEST_F(Host_Fallbacks, UndrawableFillIsHatchedByTheHostWithOneDotLines) {
    struct Case {
        int fill_pattern;
        float pattern_scale;
        double angle;  // of the hatching lines, degrees in device coordinates
        double step;   // dots between lines
    };
    const Case cases[] = {
        {68, 0, 0, 60}, {72, 0, 90, 60}, {69, 0, 45, 60}, {70, 0, 135, 60},
        {65, 0, 0, 60},  // no hatch of its own: along the longer side of the area
        {68, 2.5f, 0, 120},  // the pattern scale's whole part multiplies the step
    };
    for (const Case& c : cases) {
        begin();  // no physical pens: only solid fills are the plotter's
        const HT_DCI_Point area[] = {{0, 0, 0}, {900, 0, 0}, {900, 500, 0}, {0, 500, 0}};
        driver->draw_polygon(rendition([&](auto& a) { a.fill_pattern = c.fill_pattern, a.pattern_scale = c.pattern_scale; }), 4, area, nullptr);
        const auto written = pieces();
        const Commands all = decoder::hpgl_commands(written);
        EXPECT_EQ(Commands{}, only(all, {"PM", "FT"})) << c.fill_pattern;
        EXPECT_EQ((Commands{"PW0.000000", "PW0.042333"}), only(all, {"PW"})) << c.fill_pattern;
        const std::vector<HT_DCI_Point> points = device_points(written, x_max());
        ASSERT_GE(points.size(), 8u) << c.fill_pattern;
        ASSERT_EQ(0u, points.size() % 2) << c.fill_pattern << ": a pen-up move and a pen-down move per line";
        const double cos_a = std::cos(c.angle * std::numbers::pi / 180), sin_a = std::sin(c.angle * std::numbers::pi / 180);
        for (std::size_t i = 0; i < points.size(); i += 2) {
            const HT_DCI_Point& p = points[i];
            const HT_DCI_Point& q = points[i + 1];
            EXPECT_NEAR(0, (q.x - p.x) * sin_a - (q.y - p.y) * cos_a, 2) << c.fill_pattern << ": along the angle";
            // Lines lie at whole steps from the origin, so neighbouring areas' hatching meets.
            const double steps = (-p.x * sin_a + p.y * cos_a) / c.step;
            EXPECT_NEAR(std::round(steps), steps, 0.05) << c.fill_pattern;
            for (const HT_DCI_Point& e : {p, q})
                EXPECT_TRUE(e.x >= -1 && e.x <= 901 && e.y >= -1 && e.y <= 501) << c.fill_pattern << ": " << e.x << "," << e.y;
        }
    }
}

TEST_F(Host_Fallbacks, RotatedEllipseIsDrawnAsChordsNearTheCurve) {
    begin();
    const double rotation = std::numbers::pi / 6;
    driver->draw_elliptical_arc(rendition(), {1000, 1000, 0}, {400, 150, 0}, 0, 6.2831854820251465, rotation, nullptr);
    const auto written = pieces();
    EXPECT_EQ(nullptr, decoder::first_hpgl(written, "CI"));
    const std::vector<HT_DCI_Point> points = device_points(written, x_max());
    ASSERT_GE(points.size(), 50u);
    for (const HT_DCI_Point& p : points) {
        // Back into the ellipse's own axes.
        const double x = p.x - 1000.0, y = p.y - 1000.0;
        const double u = x * std::cos(rotation) + y * std::sin(rotation), v = -x * std::sin(rotation) + y * std::cos(rotation);
        EXPECT_NEAR(1.0, std::hypot(u / 400, v / 150), 1.0 / 150) << p.x << "," << p.y;
    }
    EXPECT_EQ(points.front().x, points.back().x);
    EXPECT_EQ(points.front().y, points.back().y);
}

}  // namespace
}  // namespace trv8::test
