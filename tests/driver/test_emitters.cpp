// The HP-GL/2 emitters: the text of each command, the vector-output switch, and the pen state
// behind moves, pens and encoded polylines.
#include <climits>
#include <functional>

#include "configured_driver.h"
#include "decoder/decoder.h"
#include "description/custom_settings_schema.h"

namespace trv8::test {
namespace {

namespace k = setting_key;
using Pieces = std::vector<std::string>;

// The bytes are given as ints because PE digits go up to 254, which does not fit a signed char: a
// braced string of such constants would be a narrowing error.
std::string raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Decodes a whole command, so callers join the written pieces first. Without a PE command the
// result is an empty list, which fails the caller's comparison instead of dereferencing null.
std::vector<decoder::PePoint> pe_points(const std::string& bytes) {
    auto pieces = decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const decoder::Piece* pe = decoder::first_hpgl(pieces, "PE");
    return pe ? pe->pe_points() : std::vector<decoder::PePoint>{};
}

// Pen position, selected pen and the forced-move flag survive a second define_with in the same
// test. Several tests rely on this to do something with output off and look at its effect with
// output on; a test that needs a fresh pen calls renew() first.
class Emitters : public Configured_Driver_Test {
protected:
    // A driver with the given vector-output switch and optional HP-GL/2 commands, its writes so
    // far forgotten.
    void define_with(long emulation, long optional_cmds = 0, int io_method = 0) {
        // 1 turns vector output on and 0 turns it off. With optional_cmds 1, moves are written as
        // encoded polylines (PE) instead of PA, and io_method 4 then selects the base 32 digits.
        set_item(*host, k::Emulation, emulation);
        set_capability(*host, k::Optional_HPGL2_Cmds_Supported, optional_cmds);
        config().get_io_configuration()->method_code = io_method;
        redefine();
        io->writes.clear();
    }
};

// One emitter call and the writes it must cause, one string per write. An empty list means that
// nothing may be written.
struct Emitter_Case {
    const char* name;
    std::function<void(HPGL2_Driver&)> call;
    Pieces written;
};

// The expected texts hold for a new driver, with its pen up at 0,0, and for plain moves. That is
// why the pen-up move has no PU, while the arc puts PD before AA. RP gets the copies less one, so
// 3 copies give RP2 and 1 or 0 give nothing. CI and EA start from the current pen position, so the
// first point passed to them does not appear in the text.
const Emitter_Case emitter_cases[] = {
    {"replot 3 copies", [](HPGL2_Driver& d) { d.emit_replot(3); }, {"RP2;"}},
    {"replot 1 copy", [](HPGL2_Driver& d) { d.emit_replot(1); }, {}},
    {"replot 0 copies", [](HPGL2_Driver& d) { d.emit_replot(0); }, {}},
    {"page advance", [](HPGL2_Driver& d) { d.emit_page_advance(); }, {";PUSP0;PG;"}},
    {"pen down", [](HPGL2_Driver& d) { d.emit_pen_down(); }, {"PD"}},
    {"pen up", [](HPGL2_Driver& d) { d.emit_pen_up(); }, {"PU"}},
    {"select pen", [](HPGL2_Driver& d) { d.select_pen(3); }, {"SP3"}},
    {"solid line type", [](HPGL2_Driver& d) { d.emit_line_type(-100, 5); }, {"LT"}},
    {"line type", [](HPGL2_Driver& d) { d.emit_line_type(3, 7.62f); }, {"LT3,7.620000,1"}},
    {"adaptive line type", [](HPGL2_Driver& d) { d.emit_line_type(-6, 12.7f); }, {"LT-6,12.700000,1"}},
    {"relative rectangle", [](HPGL2_Driver& d) { d.emit_fill_rect_relative(10, -20); }, {"RR10,-20"}},
    {"circle", [](HPGL2_Driver& d) { d.emit_circle(5, 6, 100); }, {"CI100"}},
    {"edge rectangle", [](HPGL2_Driver& d) { d.emit_edge_rect_absolute(1, 2, 30, 40); }, {"EA30,40"}},
    {"arc", [](HPGL2_Driver& d) { d.emit_arc_absolute(100, -200, -12.34f); }, {"PDAA100,-200,-12.3"}},
    {"anchor corner", [](HPGL2_Driver& d) { d.emit_anchor_corner(-5, 7); }, {"AC-5,7"}},
    {"begin polygon", [](HPGL2_Driver& d) { d.begin_polygon(); }, {"PM0"}},
    {"close and fill", [](HPGL2_Driver& d) { d.close_and_fill_polygon(); }, {"PM2FP"}},
    {"caps only", [](HPGL2_Driver& d) { d.emit_line_attributes(4, 0); }, {"LA1,4"}},
    {"joins only", [](HPGL2_Driver& d) { d.emit_line_attributes(0, 5); }, {"LA,2,5"}},
    {"caps and joins", [](HPGL2_Driver& d) { d.emit_line_attributes(4, 4); }, {"LA1,4,2,4"}},
    {"no attributes", [](HPGL2_Driver& d) { d.emit_line_attributes(0, 0); }, {}},
    {"user line type 1", [](HPGL2_Driver& d) { d.emit_user_line_type(1); }, {"UL3,30,20"}},
    {"user line type 2", [](HPGL2_Driver& d) { d.emit_user_line_type(2); }, {"UL3,0,20"}},
    {"user line type 3", [](HPGL2_Driver& d) { d.emit_user_line_type(3); }, {"UL3,26,12,0,12"}},
    {"user line type 4", [](HPGL2_Driver& d) { d.emit_user_line_type(4); }, {"UL3,25,75"}},
    {"user line type 5", [](HPGL2_Driver& d) { d.emit_user_line_type(5); }, {"UL"}},
    {"user line type 6", [](HPGL2_Driver& d) { d.emit_user_line_type(6); }, {"UL3,75,25"}},
    {"user line type 7", [](HPGL2_Driver& d) { d.emit_user_line_type(7); }, {"UL3,60,40"}},
    {"user line type 8", [](HPGL2_Driver& d) { d.emit_user_line_type(8); }, {"UL6,40,12,12,12,12,12"}},
    {"user line type 9", [](HPGL2_Driver& d) { d.emit_user_line_type(9); }, {"UL"}},
    {"number of pens", [](HPGL2_Driver& d) { d.emit_number_of_pens(256); }, {"NP256CR0,255,0,255,0,255"}},
    {"pen colour", [](HPGL2_Driver& d) { d.emit_pen_color(5, 10, 20, 30); }, {"PC5,10,20,30"}},
    {"width of all pens", [](HPGL2_Driver& d) { d.emit_pen_width(-1, 0.25f); }, {"PW0.250000"}},
    {"width of one pen", [](HPGL2_Driver& d) { d.emit_pen_width(3, 0.5f); }, {"PW0.500000,3"}},
    {"width unit -1", [](HPGL2_Driver& d) { d.emit_width_unit(-1); }, {"WU0"}},
    {"width unit 0", [](HPGL2_Driver& d) { d.emit_width_unit(0); }, {"WU1"}},
    {"width unit 1", [](HPGL2_Driver& d) { d.emit_width_unit(1); }, {"WU1"}},
    {"solid fill", [](HPGL2_Driver& d) { d.emit_fill_solid(); }, {"FT"}},
    {"crosshatch", [](HPGL2_Driver& d) { d.emit_fill_crosshatch(); }, {"FT4,15"}},
    {"hatch 0", [](HPGL2_Driver& d) { d.emit_fill_hatch_0(); }, {"FT3,15,0"}},
    {"hatch 45", [](HPGL2_Driver& d) { d.emit_fill_hatch_45(); }, {"FT3,15,45"}},
    {"hatch 135", [](HPGL2_Driver& d) { d.emit_fill_hatch_135(); }, {"FT3,15,135"}},
    {"hatch 90", [](HPGL2_Driver& d) { d.emit_fill_hatch_90(); }, {"FT3,15,90"}},
    {"plain move", [](HPGL2_Driver& d) { d.move_to(-10, 20, true); }, {"PA-10,20"}},
    {"pen-up move", [](HPGL2_Driver& d) { d.move_pen_up(7, 8); }, {"PA7,8"}},
};

// The list of writes is compared, not the joined text, so a command split over two writes fails.
// Each case gets a renewed driver, since pen state left by one case could change what the next one
// writes.
TEST_F(Emitters, EachWritesItsCommandAsOnePiece) {
    for (const Emitter_Case& c : emitter_cases) {
        renew();
        define_with(1);
        c.call(*driver);
        EXPECT_EQ(c.written, take()) << c.name;
    }
}

TEST_F(Emitters, NothingIsWrittenWithVectorOutputOff) {
    // Both settings are tried because moves take a different path when they are encoded, and that
    // path has to respect the switch too.
    for (long optional_cmds : {0, 1}) {
        for (const Emitter_Case& c : emitter_cases) {
            renew();
            define_with(0, optional_cmds);
            c.call(*driver);
            EXPECT_EQ(Pieces{}, take()) << c.name << " " << optional_cmds;
        }
    }
}

// The steps share one driver, so each expectation depends on the steps before it and the order
// matters. PU or PD is written only when the pen state changes, PA only when the position does.
// The pen command comes first: PDPA50,60 draws from 30,40 to 50,60, while PUPA70,80 travels
// without drawing.
TEST_F(Emitters, PlainMovesWriteOnlyWhatChanges) {
    struct Step {
        std::int32_t x, y;
        bool pen_up;
        Pieces written;
    };
    // The pen starts up at 0,0.
    const Step steps[] = {
        {0, 0, true, {}},
        {10, 20, true, {"PA10,20"}},
        {10, 20, false, {"PD"}},  // pen down where the pen is: no PA
        {10, 20, false, {}},
        {30, 40, false, {"PA30,40"}},
        {30, 40, true, {"PU"}},
        {50, 60, false, {"PDPA50,60"}},
        {70, 80, true, {"PUPA70,80"}},
    };
    define_with(1);
    for (const Step& s : steps) {
        driver->move_to(s.x, s.y, s.pen_up);
        EXPECT_EQ(s.written, take()) << s.x << "," << s.y << (s.pen_up ? " up" : " down");
    }
}

TEST_F(Emitters, PositionsAreRecordedWhileVectorOutputIsOff) {
    define_with(0);
    driver->move_to(10, 20, false);
    EXPECT_EQ(10, driver->m_current_x);
    EXPECT_EQ(20, driver->m_current_y);
    EXPECT_FALSE(driver->m_pen_up);

    // The same move once output is on is still suppressed: the position was recorded.
    define_with(1);
    driver->move_to(10, 20, false);
    EXPECT_EQ(Pieces{}, take());
    // PU is written only if the driver holds the pen to be down, so this shows that the pen state
    // was recorded with output off as well as the position.
    driver->move_to(10, 20, true);
    EXPECT_EQ(Pieces{"PU"}, take());
}

// A pen-up move to 0,0 is no change for a new driver and would normally be dropped. The flag set
// by begin_polygon makes the polygon's first vertex go out all the same.
TEST_F(Emitters, BeginPolygonForcesTheNextMoveEvenWithOutputOff) {
    define_with(0, 1);
    driver->begin_polygon();
    EXPECT_TRUE(driver->m_move_forced);

    // The unchanged move after begin_polygon is written (encoded: the pair is the polygon's
    // first point), and the vertex clears the forced move.
    define_with(1, 1);
    // "<" marks the pair as pen up and "=" as absolute; 191 is the single base 64 digit for 0.
    driver->polygon_vertex(0, 0, true);
    EXPECT_EQ((Pieces{"PE<=", raw({191, 191})}), take());
    EXPECT_FALSE(driver->m_move_forced);
    driver->move_to(0, 0, true);
    EXPECT_EQ(Pieces{}, take());
}

// Unlike move_to, polygon_vertex leaves the recorded position alone while output is off, yet it
// still clears the forced move.
TEST_F(Emitters, PolygonVertexMovesOnlyWithOutputOn) {
    define_with(0);
    driver->begin_polygon();
    driver->polygon_vertex(5, 6, false);
    EXPECT_EQ(0, driver->m_current_x);
    EXPECT_FALSE(driver->m_move_forced);

    define_with(1);
    driver->begin_polygon();
    driver->polygon_vertex(5, 6, false);
    driver->close_and_fill_polygon();
    EXPECT_EQ((Pieces{"PM0", "PDPA5,6", "PM2FP"}), take());
}

// PE is written with the first pair only, and later pairs carry just their flags. "=" is repeated
// because it applies to one pair, as "<" does.
TEST_F(Emitters, EncodedPolylineOpensOnceAndClosesWithASemicolon) {
    struct Case {
        // Method 0 writes base 64: 16 folds to 32, a single last digit, 191 + 32 = 223. Method 4
        // writes "7" after PE and uses base 32: 32 is digit 0 and then digit 1, so 63 and 95 + 1 =
        // 96, followed by 95 for the y of 0.
        int io_method;
        Pieces written;
    };
    // 1, -1, 16, -16 and 0 fold to 2, 3, 32, 33 and 0.
    const Case cases[] = {
        {0, {"PE<=", raw({193, 194}), "=", raw({223, 191}), "=", raw({224, 191}), ";"}},
        {4, {"PE7<=", raw({97, 98}), "=", raw({63, 96, 95}), "=", raw({64, 96, 95}), ";"}},
    };
    for (const Case& c : cases) {
        renew();
        define_with(1, 1, c.io_method);
        driver->move_to(1, -1, true);
        driver->move_to(16, 0, false);
        driver->move_to(-16, 0, false);
        driver->end_encoded_polyline();
        driver->end_encoded_polyline();  // nothing open: nothing written
        EXPECT_FALSE(driver->m_in_encoded_polyline);
        Pieces got = take();
        EXPECT_EQ(c.written, got) << c.io_method;
        // The decoder needs the complete command, from PE to the semicolon. Each point reads back
        // as x, y, pen up and absolute, then a last field that is 0 here.
        std::string all;
        for (const auto& piece : got) all += piece;
        EXPECT_EQ((std::vector<decoder::PePoint>{{1, -1, true, true, 0}, {16, 0, false, true, 0}, {-16, 0, false, true, 0}}),
                  pe_points(all))
            << c.io_method;
    }
}

// A value v folds to 2v, or to 2|v| + 1 when negative, and its digits go out lowest first. A digit
// with more to follow is 63 plus the digit; the last one is 95 plus the digit in base 32 and 191
// plus the digit in base 64. So 31 folds to 62: in base 32 that is 30 and 1, bytes 93 and 96; in
// base 64 it is one byte, 253.
TEST_F(Emitters, EncodedNumbersFollowTheByteRules) {
    struct Case {
        std::int32_t value;
        std::string base32, base64;
    };
    const Case cases[] = {
        {0, raw({95}), raw({191})},       {1, raw({97}), raw({193})},      {-1, raw({98}), raw({194})},
        {16, raw({63, 96}), raw({223})},  {31, raw({93, 96}), raw({253})}, {32, raw({63, 97}), raw({63, 192})},
    };
    define_with(1, 1);
    for (const Case& c : cases) {
        // The encoder returns the number of bytes it put in the caller's buffer, and the strings
        // are built from that length.
        std::uint8_t out[HPGL2_Driver::max_encoded_digits];
        std::size_t n32 = driver->encode_number_base32(c.value, out);
        EXPECT_EQ(c.base32, std::string(reinterpret_cast<char*>(out), n32)) << c.value;
        std::size_t n64 = driver->encode_number_base64(c.value, out);
        EXPECT_EQ(c.base64, std::string(reinterpret_cast<char*>(out), n64)) << c.value;
    }
}

TEST_F(Emitters, EncodedNumbersDecodeBackOverTheWholeRange) {
    // The extremes need the most digits: INT_MAX folds to 4294967294, and by the same rule INT_MIN
    // gives 4294967297, which no longer fits 32 bits.
    const std::int32_t values[] = {0, 1, -1, 31, 32, -32, 1000, -4095, 123456789, INT_MAX, INT_MIN};
    define_with(1, 1);
    for (bool seven : {true, false}) {
        for (std::int32_t v : values) {
            std::uint8_t out[HPGL2_Driver::max_encoded_digits];
            std::size_t n = seven ? driver->encode_number_base32(v, out) : driver->encode_number_base64(v, out);
            ASSERT_LE(n, HPGL2_Driver::max_encoded_digits);
            // All bytes but the last. Their range does not overlap that of a last digit, which is
            // how a reader finds the end of a number without a separator.
            for (std::size_t i = 0; i + 1 < n; ++i) {
                EXPECT_GE(out[i], 63) << v;
                EXPECT_LE(out[i], seven ? 94 : 126) << v;
            }
            EXPECT_GE(out[n - 1], seven ? 95 : 191) << v;
            EXPECT_LE(out[n - 1], seven ? 126 : 254) << v;
            std::string digits(reinterpret_cast<char*>(out), n);
            // PE coordinates come in pairs, so the same digits serve as x and y.
            std::string run = std::string(seven ? "PE7=" : "PE=") + digits + digits + ";";
            EXPECT_EQ((std::vector<decoder::PePoint>{{v, v, false, true, 0}}), pe_points(run)) << v << " " << seven;
        }
    }
}

// In an encoded run the pen goes up only along with a pair, so 3,3 is sent again after "<="
// although the position is unchanged; a plain move would write just PU. 3 folds to 6, byte 197.
// The semicolon then closes the run.
TEST_F(Emitters, MovePenUpEndsTheEncodedRun) {
    define_with(1, 1);
    driver->move_to(3, 3, false);
    driver->move_pen_up(3, 3);
    EXPECT_EQ((Pieces{"PE=", raw({197, 197}), "<=", raw({197, 197}), ";"}), take());
}

TEST_F(Emitters, SelectingTheSelectedPenWritesNothing) {
    define_with(1);
    driver->select_pen(3);
    driver->select_pen(3);
    driver->select_pen(5);
    EXPECT_EQ((Pieces{"SP3", "SP5"}), take());
    // Still 3 and not lost to the repeated selection: choosing the selected pen again leaves the
    // previous pen as it was.
    EXPECT_EQ(3, driver->m_previous_pen);
    EXPECT_EQ(5, driver->m_selected_pen);

    // With output off the selection is still recorded: 9 becomes the selected pen and 5 moves to
    // the previous one.
    define_with(0);
    driver->select_pen(9);
    EXPECT_EQ(9, driver->m_selected_pen);
    EXPECT_EQ(5, driver->m_previous_pen);
}

// Only a colour with all three components 0 counts as black, so 0,0,1 leaves pen 9 in place, and a
// later black pen replaces an earlier one.
TEST_F(Emitters, TheBlackPenIsTheLastGivenBlackEvenWithOutputOff) {
    define_with(0);
    driver->emit_pen_color(9, 0, 0, 0);
    EXPECT_EQ(9, driver->m_black_pen);
    driver->emit_pen_color(10, 0, 0, 1);
    EXPECT_EQ(9, driver->m_black_pen);
    driver->emit_pen_color(224, 0, 0, 0);
    EXPECT_EQ(224, driver->m_black_pen);
}

}  // namespace
}  // namespace trv8::test
