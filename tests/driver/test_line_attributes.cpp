// Line weight with caps and joins, line type and fill type: what a rendition makes the driver
// write, and that it writes only changes.
#include "vector_fixture.h"

namespace trv8::test {
namespace {

// A horizontal stroke of 100 units. A line ends at 200,100 and the next one starts at 100,100, so
// drawing it twice needs a move back in between.
const HT_DCI_Point line[] = {{100, 100, 0}, {200, 100, 0}};

// The tests share one driver whose remembered attributes carry over from line to line. A test that
// compares several lines therefore depends on their order, and begin() is the way back to the
// state of a new page.
class Line_Attributes : public Vector_Test {
protected:
    // The callback changes only the fields a test cares about; the others keep the rendition's
    // defaults, and an empty callback draws a plain solid line. The answer holds the commands of
    // this line alone, so a test can compare successive calls.
    Commands draw_line(const Set_Attributes& set) {
        driver->draw_polyline(rendition(set), 2, line);
        return commands();
    }
};

// PW carries the weight in millimetres, dots * 25.4 / dpi: 12 dots at 600 dpi are 0.508 mm. LA
// carries pairs, 1 for the line ends and 2 for the joins, and a pair appears only if it differs
// from what the page has. At 0.35 mm or less the caps and joins are left out altogether.
TEST_F(Line_Attributes, WeightCapsAndJoins) {
    struct Case {
        const char* name;
        // The resolution belongs to the case because the thin limit is in millimetres, not dots:
        // 14 dots at 1016 dpi are exactly 0.35 mm and 15 dots are 0.375 mm.
        float dpi;
        int weight, start_cap, end_cap, join;
        Commands written;  // PW and LA; the page start left round caps and joins
    };
    // Two rows show how the LA text is built. A join pair without a cap pair keeps its leading
    // comma, hence "LA,2,5". Caps that differ at the two ends become round, which is 4, so butt
    // with square gives "LA1,4" even though the page start already left 4.
    const Case cases[] = {
        {"0.3 mm, square caps: thin, no LA", 600, 7, HT_CAP_SQUARE, HT_CAP_SQUARE, HT_JOIN_ROUND, {"PW0.296333"}},
        {"0.5 mm, square caps", 600, 12, HT_CAP_SQUARE, HT_CAP_SQUARE, HT_JOIN_ROUND, {"PW0.508000", "LA1,2"}},
        {"butt caps, mitre joins", 600, 12, HT_CAP_BUTT, HT_CAP_BUTT, HT_JOIN_MITRE, {"PW0.508000", "LA1,1,2,1"}},
        {"triangular caps and joins", 600, 12, HT_CAP_TRIANGLE, HT_CAP_TRIANGLE, HT_JOIN_TRIANGLE, {"PW0.508000", "LA1,3,2,3"}},
        {"bevel join alone", 600, 12, HT_CAP_ROUND, HT_CAP_ROUND, HT_JOIN_BEVEL, {"PW0.508000", "LA,2,5"}},
        {"mixed caps are rounded", 600, 12, HT_CAP_BUTT, HT_CAP_SQUARE, HT_JOIN_ROUND, {"PW0.508000", "LA1,4"}},
        {"unknown join is rounded", 600, 12, HT_CAP_ROUND, HT_CAP_ROUND, 9, {"PW0.508000", "LA,2,4"}},
        {"round caps and joins as at page start", 600, 12, HT_CAP_ROUND, HT_CAP_ROUND, HT_JOIN_ROUND, {"PW0.508000"}},
        {"exactly 0.35 mm is thin", 1016, 14, HT_CAP_BUTT, HT_CAP_BUTT, HT_JOIN_MITRE, {"PW0.350000"}},
        {"just above 0.35 mm", 1016, 15, HT_CAP_BUTT, HT_CAP_BUTT, HT_JOIN_ROUND, {"PW0.375000", "LA1,1"}},
    };
    for (const Case& c : cases) {
        // The resolution is set before begin() so that the new page uses it. The new page also
        // puts caps and joins back to round; otherwise the bevel of one case would decide what the
        // next one writes.
        set_resolution(c.dpi, c.dpi);
        begin();
        Commands written = draw_line([&](HT_Rendition_Attributes& a) {
            a.line_weight = c.weight, a.start_cap = c.start_cap, a.end_cap = c.end_cap, a.line_join = c.join;
        });
        // The filter drops pen selection and movement, which are not the subject here, but keeps
        // the order, so PW has to come before LA.
        EXPECT_EQ(c.written, only(written, {"PW", "LA"})) << c.name;
    }
}

// The five lines run on one page without a new begin(), so each expectation depends on the
// attributes stored by the lines before it.
TEST_F(Line_Attributes, WeightCapsAndJoinsAreWrittenOnlyWhenTheyChange) {
    begin();
    auto wide_butt = [](HT_Rendition_Attributes& a) { a.line_weight = 12, a.start_cap = a.end_cap = HT_CAP_BUTT; };
    EXPECT_EQ((Commands{"PW0.508000", "LA1,1"}), only(draw_line(wide_butt), {"PW", "LA"}));
    EXPECT_EQ(Commands{}, only(draw_line(wide_butt), {"PW", "LA"}));
    // The cap changes back: only the cap pair; a thin line then leaves the stored cap alone.
    EXPECT_EQ((Commands{"LA1,4"}), only(draw_line([](auto& a) { a.line_weight = 12; }), {"PW", "LA"}));
    // The square caps of this 7-dot line are neither written nor remembered.
    EXPECT_EQ((Commands{"PW0.296333"}),
              only(draw_line([](auto& a) { a.line_weight = 7, a.start_cap = a.end_cap = HT_CAP_SQUARE; }), {"PW", "LA"}));
    // The same square caps on a wide line now do write "LA1,2". Had the thin line stored them, the
    // driver would take them as already written and the plotter would go on drawing round ends.
    EXPECT_EQ((Commands{"PW0.508000", "LA1,2"}),
              only(draw_line([](auto& a) { a.line_weight = 12, a.start_cap = a.end_cap = HT_CAP_SQUARE; }), {"PW", "LA"}));
}

// A weight change has to lift the pen before PW is sent. The first line leaves the pen down, and
// going from 4 to 5 dots makes the weight change: 5 * 25.4 / 600 = 0.211667 mm.
TEST_F(Line_Attributes, NewWeightLiftsAPenThatIsDown) {
    begin();
    draw_line([](auto& a) { a.line_weight = 4; });
    ASSERT_FALSE(driver->m_pen_up);
    Commands written = draw_line([](auto& a) { a.line_weight = 5; });
    // Stops the test here if fewer than two commands came, since the next lines index them
    // directly.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ("PU", written[0]);
    EXPECT_EQ("PW0.211667", written[1]);
}

// Some patterns use a line type the plotter has built in and need LT alone. The others redefine
// type 3 with UL first, and UL must precede the LT that selects it. The second LT number is the
// pattern length in millimetres, multiplied by the scale.
TEST_F(Line_Attributes, LineTypeOfEachPlotterPattern) {
    struct Case {
        int pattern;
        bool adaptive;
        float scale;
        Commands written;
    };
    // A scale of 0 counts as 1: pattern 1 has length 12.7 at scale 0, 25.4 at 2 and 6.35 at 0.5.
    // The adaptive flag only turns the type number negative, as in LT-4, and leaves the UL
    // definition alone. 19.049999 is 19.05 held in a float and printed with six decimals.
    const Case cases[] = {
        {1, false, 0, {"UL3,30,20", "LT3,12.700000,1"}},
        {2, false, 0, {"UL3,0,20", "LT3,5.080000,1"}},
        {3, false, 0, {"UL3,26,12,0,12", "LT3,12.700000,1"}},
        {4, false, 0, {"UL3,25,75", "LT3,6.350000,1"}},
        {5, false, 0, {"LT2,6.350000,1"}},
        {6, false, 0, {"UL3,75,25", "LT3,12.700000,1"}},
        {7, false, 0, {"UL3,25,75", "LT3,12.700000,1"}},
        {8, false, 0, {"LT2,12.700000,1"}},
        {9, false, 0, {"UL3,75,25", "LT3,25.400000,1"}},
        {10, false, 0, {"UL3,60,40", "LT3,19.049999,1"}},
        {11, false, 0, {"LT6,12.700000,1"}},
        {12, false, 0, {"LT5,12.700000,1"}},
        {13, false, 0, {"LT7,19.049999,1"}},
        {14, false, 0, {"LT4,12.700000,1"}},
        {15, false, 0, {"LT8,19.049999,1"}},
        {16, false, 0, {"LT1,2.540000,1"}},
        {14, true, 0, {"LT-4,12.700000,1"}},
        {3, true, 0, {"UL3,26,12,0,12", "LT-3,12.700000,1"}},
        {1, false, 2, {"UL3,30,20", "LT3,25.400000,1"}},
        {1, false, 0.5f, {"UL3,30,20", "LT3,6.350000,1"}},
    };
    for (const Case& c : cases) {
        begin();
        Commands written = draw_line([&](auto& a) { a.line_pattern = c.pattern, a.adaptive_pattern = c.adaptive, a.pattern_scale = c.scale; });
        EXPECT_EQ(c.written, only(written, {"UL", "LT"})) << c.pattern << (c.adaptive ? " adaptive" : "") << " scale " << c.scale;
        // Solid is written as a bare LT without a type or length, and no UL goes with it. The
        // expectation also shows that the pattern was stored, since a solid line writes nothing
        // while solid is the stored type.
        EXPECT_EQ(Commands{"LT"}, only(draw_line({}), {"UL", "LT"})) << "back to solid after " << c.pattern;
    }
}

// The remembered key is the pattern with its adaptive flag; the scale is not part of it. In step 3
// the scale goes from 1 to 3 and no LT follows, while in step 4 the flag changes at the same scale
// and one does.
TEST_F(Line_Attributes, LineTypeIsWrittenOnlyWhenPatternOrAdaptiveFlagChange) {
    struct Step {
        int pattern;
        bool adaptive;
        float scale;
        int line_types_written;
    };
    const std::vector<Step> sequence = {
        {0, false, 0, 0},  // solid, as the page start left it
        {0, true, 0, 0},   // solid ignores the adaptive flag
        {5, false, 1, 1},
        {5, false, 3, 0},  // a new pattern scale alone keeps the line type
        {5, true, 3, 1},
        {5, true, 3, 0},
        {6, true, 3, 1},
    };
    // One page for the whole sequence: a begin() inside the loop would return to solid and every
    // patterned step would write its line type again.
    begin();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const Step& s = sequence[i];
        Commands written = draw_line([&](auto& a) { a.line_pattern = s.pattern, a.adaptive_pattern = s.adaptive, a.pattern_scale = s.scale; });
        EXPECT_EQ(s.line_types_written, static_cast<int>(only(written, {"LT"}).size())) << "step " << i;
    }
}

// For a pattern number outside 0 to 16 apply_line_pattern answers false and leaves the stored
// pattern alone. An open encoded run is closed all the same.
TEST_F(Line_Attributes, PatternAboveSixteenIsTheHostsAndWritesOnlyTheRunsEnd) {
    set_encoded_polylines();
    begin();
    driver->draw_polyline(rendition(), 2, line);  // leaves an encoded run open
    ASSERT_TRUE(driver->m_in_encoded_polyline);
    // Empties the record of the polyline's own output, so that the final check sees only what the
    // three refused patterns wrote.
    take();
    for (int pattern : {17, 40, -1}) {
        EXPECT_FALSE(driver->apply_line_pattern(rendition([&](auto& a) { a.line_pattern = pattern; }))) << pattern;
        EXPECT_EQ(0, driver->m_attributes.pattern) << "the stored pattern stays";
    }
    // One semicolon for three calls: the first call ends the run, and the other two find none
    // open.
    EXPECT_EQ((std::vector<std::string>{";"}), take());
}

// In this mode the pen number stands in for the line attributes: weight, caps and pattern all
// differ from the page start, yet only SP12 and the movement are written. The configuration's name
// turns the mode on, also with a suffix such as "_A".
TEST_F(Line_Attributes, VirtualPensWriteNoAttributes) {
    config().get_res_color_mem_configuration()->name = u"255_Virtual_Pens_A";
    begin();
    Commands written = draw_line([](auto& a) {
        a.line_weight = 40, a.line_pattern = 3, a.start_cap = a.end_cap = HT_CAP_BUTT, a.color_index = 12;
    });
    EXPECT_EQ((Commands{"SP12", pa(100, 100), "PD", pa(200, 100)}), written);
    // Both calls answer true and write nothing. Pattern 30 is refused outside this mode, and a
    // fill would otherwise at least write its anchor.
    EXPECT_TRUE(driver->apply_line_pattern(rendition([](auto& a) { a.line_pattern = 30; })));
    EXPECT_TRUE(driver->apply_fill(rendition([](auto& a) { a.fill_pattern = 3; }), {1, 2, 0}));
    EXPECT_EQ(Commands{}, commands());
}

// These tests call apply_fill directly and draw no shape, so the commands seen are the fill's
// alone.
class Fill_Type : public Vector_Test {
protected:
    // The answer of apply_fill for the pattern and what it wrote, at the first vertex 10,20.
    std::pair<bool, Commands> fill(int pattern, int flags = 0) {
        bool drawn = driver->apply_fill(rendition([&](auto& a) { a.fill_pattern = pattern, a.fill_flags = flags; }), {10, 20, 0});
        return {drawn, commands()};
    }
};

// The anchor AC comes before the pattern is judged, so even a refused pattern writes it. Solid,
// 64, works without physical pens, while the hatches need them: 66 is a cross-hatch (FT4), and 68,
// 69, 70 and 72 are parallel lines (FT3) whose last number is the angle.
TEST_F(Fill_Type, EachPatternWithAndWithoutPhysicalPens) {
    struct Case {
        int pattern;
        bool physical_pens;
        bool drawn;
        Commands written;
    };
    const Case cases[] = {
        {64, true, true, {"AC10,20", "FT"}},
        {64, false, true, {"AC10,20", "FT"}},
        {66, true, true, {"AC10,20", "FT4,15"}},
        {68, true, true, {"AC10,20", "FT3,15,0"}},
        {69, true, true, {"AC10,20", "FT3,15,45"}},
        {70, true, true, {"AC10,20", "FT3,15,135"}},
        {72, true, true, {"AC10,20", "FT3,15,90"}},
        {65, true, false, {"AC10,20"}},
        {67, true, false, {"AC10,20"}},
        {71, true, false, {"AC10,20"}},
        {0, true, false, {"AC10,20"}},
        {66, false, false, {"AC10,20"}},
        {69, false, false, {"AC10,20"}},
    };
    for (const Case& c : cases) {
        // Each case builds its settings anew, so that pens set for an earlier case do not linger
        // in one that expects none. Emulation has to be set again afterwards because it is part of
        // what was forgotten.
        forget_host();
        set_item(*host, setting_key::Emulation, 1);
        if (c.physical_pens) set_physical_pens({{u"1", rgb(0, 0, 0)}});
        begin();
        auto [drawn, written] = fill(c.pattern);
        EXPECT_EQ(c.drawn, drawn) << c.pattern << (c.physical_pens ? " with pens" : " without pens");
        EXPECT_EQ(c.written, written) << c.pattern << (c.physical_pens ? " with pens" : " without pens");
    }
}

// The anchor follows the shape, so it is written for each fill, while FT depends on the remembered
// pattern and flags. Flags of 4 produce the same FT text as 0 but still count as a change.
TEST_F(Fill_Type, AnchorEveryTimeFillTypeOnlyOnChange) {
    set_physical_pens({{u"1", rgb(0, 0, 0)}});
    begin();
    EXPECT_EQ((std::pair<bool, Commands>{true, {"AC10,20", "FT3,15,45"}}), fill(69));
    EXPECT_EQ((std::pair<bool, Commands>{true, {"AC10,20"}}), fill(69));
    EXPECT_EQ((std::pair<bool, Commands>{true, {"AC10,20", "FT3,15,45"}}), fill(69, 4)) << "new flags";
    EXPECT_EQ((std::pair<bool, Commands>{false, {"AC10,20"}}), fill(65));
    EXPECT_EQ((std::pair<bool, Commands>{true, {"AC10,20"}}), fill(69, 4)) << "a refused pattern is not stored";
}

// With the flag set AC disappears, but the fill type is still tracked. The first solid fill writes
// FT because no fill is remembered yet, and the second writes nothing at all.
TEST_F(Fill_Type, FrozenAnchorIsNotWritten) {
    begin();
    driver->m_freeze_anchor->set_flag(true);
    EXPECT_EQ((std::pair<bool, Commands>{true, {"FT"}}), fill(64));
    EXPECT_EQ((std::pair<bool, Commands>{true, {}}), fill(64));
}

}  // namespace
}  // namespace trv8::test
