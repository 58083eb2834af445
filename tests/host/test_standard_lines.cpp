// The host's standard routines for lines, arcs and dots: clipped and dashed lines, ellipses as
// chords, and the renditions they hand back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/line_patterns.h"
#include "host/standard_draw.h"
#include "vector_recorder.h"

namespace trv8::test {
namespace {

using Span = std::pair<int, int>;  // x from, x to of a horizontal piece

// The horizontal pieces handed back, by x.
std::vector<Span> spans(const Vector_Recorder& r) {
    // Sorting makes the result independent of the order in which pieces come back, and min and max
    // make it independent of their direction. Only the two end points count, so bends between them
    // go unseen here.
    std::vector<Span> out;
    for (const Handed_Back& c : r.calls) {
        EXPECT_EQ(HT_ACTION_DCI_POLYLINE, c.action);
        out.emplace_back(std::min(c.points.front().x, c.points.back().x), std::max(c.points.front().x, c.points.back().x));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The outer square spans x 200 to 600 and the hole x 350 to 450, y 100 to 300. A horizontal line
// at y 200 therefore splits in two, while one at y 50 passes below the hole unbroken.
const std::vector<HT_Contour_Set_Data::Contour> square_with_hole = {
    {{200, 0, 0}, {600, 0, 0}, {600, 400, 0}, {200, 400, 0}},
    {{350, 100, 0}, {450, 100, 0}, {450, 300, 0}, {350, 300, 0}},
};

TEST(Standard_Polyline, ClipsToTheContourAndHandsBackWithoutIt) {
    struct Case {
        const char* name;
        std::vector<HT_DCI_Point> line;
        std::vector<Span> pieces;
    };
    const Case cases[] = {
        {"through the hole", {{0, 200, 0}, {800, 200, 0}}, {{200, 350}, {450, 600}}},
        {"below the hole", {{0, 50, 0}, {800, 50, 0}}, {{200, 600}}},
        {"inside", {{250, 50, 0}, {300, 50, 0}}, {{250, 300}}},
        {"outside", {{0, 500, 0}, {800, 500, 0}}, {}},
        {"a point inside", {{250, 50, 0}}, {{250, 250}}},
        {"a point in the hole", {{400, 200, 0}}, {}},
    };
    // A single point gives the span {250, 250} whether it comes back once or twice, so the size
    // check in the loop below is what tells the two apart.
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        rendition.modify().clip = contours(square_with_hole);
        // A marker value: it has to survive on the pieces although the clip is taken off the
        // rendition they carry.
        rendition.modify().line_weight = 9;
        HD_Standard_Draw_DCI_Polyline(r, rendition, static_cast<int>(c.line.size()), c.line.data());
        EXPECT_EQ(c.pieces, spans(r)) << c.name;
        for (const Handed_Back& b : r.calls) {
            EXPECT_EQ(9, b.attributes.line_weight) << c.name;
            EXPECT_GE(b.points.size(), 2u) << c.name << ": a dot is its point twice";
        }
    }
}

// The period in dots decides the spans. Pattern 1 has 300 dots, so 180 on and 120 off, and the
// last dash is cut at the line's end, 750. Scale 2 doubles the period to 600; scale 0 leaves it as
// it is. Adaptive fits whole periods: 700 dots hold two, stretched to 350 each with dashes of 210.
// Pattern 17 has 600 dots, hence 210 on, 60 off, 210 on, 60 off, a dot at 540 and 60 off.
TEST(Standard_Polyline, RealisesThePatternAsSolidDashes) {
    struct Case {
        const char* name;
        int pattern;
        bool adaptive;
        float scale;
        int length;
        std::vector<Span> dashes;
    };
    // At 600 dpi: pattern 1 is half an inch (300 dots) of 60 % dash; 2 dots every 0.2 inch;
    // 17 an inch of 35 dash, 10 blank, 35 dash, 10 blank, a dot, 10 blank.
    const Case cases[] = {
        {"dashed", 1, false, 0, 750, {{0, 180}, {300, 480}, {600, 750}}},
        {"dashed, scale 2", 1, false, 2, 750, {{0, 360}, {600, 750}}},
        {"dashed, adaptive: two whole periods", 1, true, 0, 700, {{0, 210}, {350, 560}}},
        {"dotted", 2, false, 0, 300, {{0, 0}, {120, 120}, {240, 240}}},
        {"above 16", 17, false, 0, 1300, {{0, 210}, {270, 480}, {540, 540}, {600, 810}, {870, 1080}, {1140, 1140}, {1200, 1300}}},
        {"no definition: solid", 200, false, 0, 500, {{0, 500}}},
    };
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        HT_Rendition_Attributes& a = rendition.modify();
        a.line_pattern = c.pattern, a.adaptive_pattern = c.adaptive, a.pattern_scale = c.scale;
        const HT_DCI_Point line[] = {{0, 10, 0}, {c.length, 10, 0}};
        HD_Standard_Draw_DCI_Polyline(r, rendition, 2, line);
        EXPECT_EQ(c.dashes, spans(r)) << c.name;
        // A dash must come back solid; with the pattern still set, whoever draws it could dash it
        // a second time.
        for (const Handed_Back& b : r.calls) {
            EXPECT_EQ(0, b.attributes.line_pattern) << c.name;
            EXPECT_FALSE(b.attributes.adaptive_pattern) << c.name;
        }
    }
}

// The pattern is measured along the whole path, neither restarted at a vertex nor at the edge of a
// clip contour. Both halves use a period of 300 dots.
TEST(Standard_Polyline, DashesTurnCornersAndRunOnAcrossClipGaps) {
    Vector_Recorder r;
    HT_Rendition rendition(&r);
    rendition.modify().line_pattern = 1;  // 180 on, 120 off
    // 100 along x, then up: the first dash turns the corner.
    const HT_DCI_Point corner[] = {{0, 0, 0}, {100, 0, 0}, {100, 400, 0}};
    HD_Standard_Draw_DCI_Polyline(r, rendition, 3, corner);
    // The path is 500 dots long, so dashes cover 0 to 180 and 300 to 480, and the rest is blank.
    // The assertion stops the test before the first call is read from an empty list.
    ASSERT_EQ(2u, r.calls.size());
    std::vector<std::pair<int, int>> first_dash;
    for (const HT_DCI_Point& q : r.calls[0].points) first_dash.emplace_back(q.x, q.y);
    // The dash uses 100 dots up to the corner and its other 80 going up, and it keeps the corner
    // as a point of its own.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {100, 0}, {100, 80}}), first_dash);

    // Clipping after dashing: the dashes beyond the gap keep the unclipped line's phase.
    Vector_Recorder clipped;
    HT_Rendition with_clip(&clipped);
    with_clip.modify().line_pattern = 1;
    // Two boxes leave a gap from x 250 to 550. The dash from 300 to 480 falls into it and
    // vanishes, and the next still starts at 600. Had the pattern restarted at the second box, a
    // dash would start at 550.
    with_clip.modify().clip = contours({{{-10, -10, 0}, {250, -10, 0}, {250, 10, 0}, {-10, 10, 0}},
                                        {{550, -10, 0}, {1000, -10, 0}, {1000, 10, 0}, {550, 10, 0}}});
    const HT_DCI_Point line[] = {{0, 0, 0}, {900, 0, 0}};
    HD_Standard_Draw_DCI_Polyline(clipped, with_clip, 2, line);
    EXPECT_EQ((std::vector<Span>{{0, 180}, {600, 780}}), spans(clipped));
}

TEST(Standard_Elliptical_Arc, ChordsStayWithinHalfADotOfTheCurve) {
    struct Case {
        const char* name;
        double a, b, rotation, start, end;
    };
    const Case cases[] = {
        {"flat ellipse", 900, 120, std::numbers::pi / 6, 0, 2 * std::numbers::pi},
        {"circle", 500, 500, 0, 0, 2 * std::numbers::pi},
        {"small", 6, 3, 1, 0, 2 * std::numbers::pi},
        {"arc", 700, 400, 0.3, 0.5, 2.5},
    };
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        // The centre lies a quarter dot off the grid in x, so the chord ends have to be rounded
        // from fractional positions.
        HD_Standard_Draw_DC_Elliptical_Arc(r, rendition, {5000.25f, 4000, 0}, {float(c.a), float(c.b), 0}, c.start, c.end,
                                           c.rotation, nullptr);
        ASSERT_EQ(1u, r.calls.size()) << c.name;
        const std::vector<HT_DCI_Point>& p = r.calls[0].points;
        ASSERT_GE(p.size(), 3u) << c.name;
        // Sample the curve finely; every sample lies within half a dot of a chord, give or take
        // the rounding of the chord ends to dots.
        double worst = 0;
        for (int i = 0; i <= 4000; ++i) {
            // The angle is the ellipse's parameter, applied before the rotation, and not the
            // direction seen from the centre. Both ends of the arc are sampled.
            const double t = c.start + (c.end - c.start) * i / 4000;
            const double ex = c.a * std::cos(t), ey = c.b * std::sin(t);
            const double x = 5000.25 + ex * std::cos(c.rotation) - ey * std::sin(c.rotation);
            const double y = 4000 + ex * std::sin(c.rotation) + ey * std::cos(c.rotation);
            double nearest = 1e9;
            for (std::size_t k = 0; k + 1 < p.size(); ++k) {
                const double ax = p[k].x, ay = p[k].y, dx = p[k + 1].x - ax, dy = p[k + 1].y - ay;
                const double len2 = dx * dx + dy * dy;
                // The foot of the perpendicular is clamped to the chord, so a sample beyond its
                // end is measured to the end point. If rounding puts two chord ends on the same
                // dot, the length is zero; f = 0 then avoids dividing by it and measures to that
                // dot.
                const double f = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
                nearest = std::min(nearest, std::hypot(x - ax - f * dx, y - ay - f * dy));
            }
            worst = std::max(worst, nearest);
        }
        // Rounding moves a chord end by up to half a dot in x and in y, together at most
        // sqrt(0.5). Added to the half dot of tolerance, this allows about 1.21 dots.
        EXPECT_LE(worst, 0.5 + std::sqrt(0.5)) << c.name;
        // Not more chords than needed: a tenth of the tolerance would take over three times as many.
        const double major = std::max(c.a, c.b);
        // A chord over the angle s departs from a circle of radius r by r * (1 - cos(s / 2)).
        // Setting this to 0.5 gives the widest step allowed. For the circle of 500 that is about
        // 0.0894, or 70.2 chords in a full turn. The 2 added below covers rounding up to 71 chords
        // and their 72 points.
        const double needed = std::abs(c.end - c.start) / (2 * std::acos(1 - 0.5 / major));
        EXPECT_LE(static_cast<double>(p.size()), needed + 2) << c.name;
    }
}

// Without a clip the chords come back as one polyline and the pattern is left on it, unlike the
// polyline routine, which cuts dashes itself.
TEST(Standard_Elliptical_Arc, RunsFromStartToEndWithTheRenditionsLineType) {
    Vector_Recorder r;
    HT_Rendition rendition(&r);
    rendition.modify().line_pattern = 5;
    rendition.modify().adaptive_pattern = true;
    // The polyline action has no colour parameter, so the pointer given to the arc can only arrive
    // through the attributes.
    const HT_RGB32 red = HT_RGB32::rgb(255, 0, 0);
    HD_Standard_Draw_DCI_Elliptical_Arc(r, rendition, {1000, 1000, 0}, {400, 200, 0}, 0, -std::numbers::pi / 2, 0, &red);
    ASSERT_EQ(1u, r.calls.size());
    const Handed_Back& arc = r.calls[0];
    EXPECT_EQ(5, arc.attributes.line_pattern) << "the plotter may draw the pattern on the chords";
    EXPECT_TRUE(arc.attributes.adaptive_pattern);
    EXPECT_EQ(red, arc.attributes.color) << "the explicit colour travels on the rendition";
    EXPECT_EQ(1400, arc.points.front().x);
    EXPECT_EQ(1000, arc.points.front().y);
    EXPECT_EQ(1000, arc.points.back().x);
    EXPECT_EQ(800, arc.points.back().y) << "a negative sweep runs clockwise";
    // The end points alone don't settle the direction, as three quarters of a turn the other way
    // also ends at (1000, 800). The second point must already lie below the start.
    EXPECT_LT(arc.points[1].y, 1000);
}

// The circle reaches from x 700 to 1300 and the clip ends at 1000, so its right half has to go. A
// clip also means the pattern is cut into dashes here, before the pieces are handed back.
TEST(Standard_Elliptical_Arc, ClippedArcIsHandedBackAsClippedSolidPieces) {
    Vector_Recorder r;
    HT_Rendition rendition(&r);
    rendition.modify().clip = contours({{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}});
    rendition.modify().line_pattern = 1;
    HD_Standard_Draw_DCI_Elliptical_Arc(r, rendition, {1000, 500, 0}, {300, 300, 0}, 0, 2 * std::numbers::pi, 0, nullptr);
    // With nothing handed back the loop below would pass without checking anything.
    ASSERT_FALSE(r.calls.empty());
    for (const Handed_Back& b : r.calls) {
        EXPECT_EQ(0, b.attributes.line_pattern);
        for (const HT_DCI_Point& p : b.points) EXPECT_LE(p.x, 1000);
    }
}

// With a clip, a dot inside goes to the dot action and one outside or in the hole is dropped.
// Without a clip it becomes a polyline whose points coincide.
TEST(Standard_Dot, DrawsOnlyInsideTheClipAndAsALineWithoutOne) {
    struct Case {
        const char* name;
        bool clipped;
        HT_DCI_Point at;
        int action;  // 0: nothing
    };
    const Case cases[] = {
        {"inside", true, {250, 50, 0}, HT_ACTION_DCI_DOT},
        {"in the hole", true, {400, 200, 0}, 0},
        {"outside", true, {700, 50, 0}, 0},
        {"no clip: a line of no length", false, {700, 50, 0}, HT_ACTION_DCI_POLYLINE},
    };
    for (const Case& c : cases) {
        Vector_Recorder r;
        HT_Rendition rendition(&r);
        if (c.clipped) rendition.modify().clip = contours(square_with_hole);
        const HT_RGB32 blue = HT_RGB32::rgb(0, 0, 255);
        HD_Standard_Draw_DCI_Dot(r, rendition, c.at, &blue);
        ASSERT_EQ(c.action ? 1u : 0u, r.calls.size()) << c.name;
        // A dropped dot leaves no call to look at, so the checks below must not index the list.
        if (!c.action) continue;
        EXPECT_EQ(c.action, r.calls[0].action) << c.name;
        for (const HT_DCI_Point& p : r.calls[0].points) EXPECT_TRUE(p.x == c.at.x && p.y == c.at.y) << c.name;
        // The dot action receives the colour as an argument, whereas the polyline carries it in
        // its attributes, so the place to read depends on the action.
        const HT_RGB32 color = c.action == HT_ACTION_DCI_DOT ? *r.calls[0].color : r.calls[0].attributes.color;
        EXPECT_EQ(blue, color) << c.name;
    }
}

// An entry is a length followed by pairs of dash and blank in percent. Numbers outside the table
// give an empty definition, as does 0, and the table must reach past 17, which the dash test uses.
TEST(Line_Pattern_Table, DefinesSolidPlotterPatternsAndHostPatterns) {
    EXPECT_TRUE(HEIDI.line_pattern(0).empty());
    EXPECT_TRUE(HEIDI.line_pattern(-1).empty());
    EXPECT_TRUE(HEIDI.line_pattern(HEIDI.line_pattern_count()).empty());
    EXPECT_GT(HEIDI.line_pattern_count(), 17);
    for (int n = 1; n < HEIDI.line_pattern_count(); ++n) {
        HT_Line_Pattern_Definition d = HEIDI.line_pattern(n);
        // The smallest entry is the length and one pair. Checking this first keeps the reads of
        // d[0] and d[2] within the entry.
        ASSERT_GE(d.size(), 3u) << n;
        EXPECT_GT(d[0], 0) << n << ": a length";
        EXPECT_EQ(0u, (d.size() - 1) % 2) << n << ": dash and blank in pairs";
        int sum = 0;
        // The sum starts after the length. Pattern 17 gives 35 + 10 + 35 + 10 + 0 + 10 = 100; a
        // part of 0 is a dot.
        for (std::size_t i = 1; i < d.size(); ++i) sum += d[i];
        EXPECT_EQ(100, sum) << n << ": parts in percent";
        EXPECT_GT(d[2], 0) << n << ": a blank after the first part";
    }
}

}  // namespace
}  // namespace trv8::test
