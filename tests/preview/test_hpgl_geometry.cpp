// HP-GL/2 geometry as the printer draws it, in the unrotated and in the rotated page frame: the
// same drawing must land in the same place, upright, in both.
#include <functional>

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// The body is a function of the plot because the coordinates differ between the two page frames,
// while the probes are millimetres on the drawing and hold for both.
struct GeometryCase {
    const char* name;
    std::function<std::string(const Plot&)> body;
    std::vector<Probe> probes;
};

void PrintTo(const GeometryCase& c, std::ostream* out)
{
    *out << c.name;
}

// One millimetre wide lines cover the probed pixels fully.
const std::string kWide = "PW1";

// The '<' and '=' flags apply to the next coordinate pair only, so the two later pairs are drawn
// and relative: (10, 40) to (20, 40) to (20, 50) on the drawing.
std::string encoded(const Plot& p)
{
    // Pen up to (10, 40) absolute, then relative moves: +10 mm in x is -400 in plot X.
    return "PE<=" + pe_number(p.X(10), false) + pe_number(p.Y(40), false) + pe_number(-400, false) +
           pe_number(0, false) + pe_number(0, false) + pe_number(400, false) + ";";
}

// The 7 selects the seven-bit form, so the numbers have to be made with true. Coordinates are
// doubled because the decoder halves them: 2 * X(30) reads back as X(30). Without the second '='
// the last pair would count as a move relative to the first.
std::string encoded_seven_bit_with_fraction(const Plot& p)
{
    // One fraction bit: every value counts in halves.
    return "PE7>" + pe_number(1, true) + "<=" + pe_number(2 * p.X(30), true) + pe_number(2 * p.Y(40), true) + "=" +
           pe_number(2 * p.X(40), true) + pe_number(2 * p.Y(40), true) + ";";
}

std::string encoded_with_pen(const Plot& p)
{
    // The number after ':' selects the pen, so it has to come before the pairs drawn with it; the
    // probe looks for pen 2's red.
    return "PE:" + pe_number(2, false) + "<=" + pe_number(p.X(10), false) + pe_number(p.Y(60), false) + "=" +
           pe_number(p.X(40), false) + pe_number(p.Y(60), false) + ";";
}

// Probes keep clear of line edges: a 1 mm line along y = 10 covers 9.5 to 10.5, so 10 is probed
// for ink and 12 for paper.
const GeometryCase kCases[] = {
    {"absolute_line",
     [](const Plot& p) {
         return kWide + p.polyline({{10, 10}, {50, 10}});
     },
     {{30, 10, kBlack}, {30, 12, kWhite}, {8, 10, kWhite}, {52, 10, kWhite}}},
    {"relative_moves",
     [](const Plot& p) { return kWide + "PUPA" + p.at(10, 20) + "PDPR-400,0,0,400"; },
     {{15, 20, kBlack}, {20, 25, kBlack}, {25, 25, kWhite}, {15, 25, kWhite}}},
    {"encoded_run",
     [](const Plot& p) { return kWide + encoded(p); },
     {{15, 40, kBlack}, {20, 45, kBlack}, {15, 45, kWhite}}},
    {"encoded_seven_bit_fraction",
     [](const Plot& p) { return kWide + encoded_seven_bit_with_fraction(p); },
     {{35, 40, kBlack}, {35, 43, kWhite}, {45, 40, kWhite}}},
    {"encoded_pen_selection",
     [](const Plot& p) { return kWide + encoded_with_pen(p); },
     {{25, 60, kRed}, {25, 63, kWhite}}},
    {"circle_around_the_pen",
     [](const Plot& p) { return kWide + "PUPA" + p.at(40, 40) + "CI400"; },
     {{50, 40, kBlack}, {40, 50, kBlack}, {30, 40, kBlack}, {40, 40, kWhite}, {46, 40, kWhite}}},
    // Plot X runs against the drawing's x, so a positive sweep turns clockwise on the drawing.
    {"absolute_arc",
     [](const Plot& p) { return kWide + "PUPA" + p.at(50, 40) + "PDAA" + p.at(40, 40) + ",90"; },
     {{47.07, 32.93, kBlack}, {32.93, 47.07, kWhite}, {47.07, 47.07, kWhite}}},
    {"relative_arc",
     [](const Plot& p) { return kWide + "PUPA" + p.at(50, 40) + "PDAR400,0,90"; },
     {{47.07, 32.93, kBlack}, {32.93, 47.07, kWhite}}},
    {"edge_rectangle",
     [](const Plot& p) { return kWide + "PUPA" + p.at(10, 10) + "EA" + p.at(30, 20); },
     {{20, 10, kBlack}, {10, 15, kBlack}, {30, 15, kBlack}, {20, 15, kWhite}}},
    {"fill_rectangle",
     [](const Plot& p) { return "PUPA" + p.at(10, 10) + "RR-800,400"; },
     {{20, 15, kBlack}, {12, 18, kBlack}, {35, 15, kWhite}, {20, 25, kWhite}}},
    {"filled_polygon",
     [](const Plot& p) { return "SP2PUPA" + p.at(10, 10) + "PM0PDPA" + p.at(50, 10) + "," + p.at(30, 40) + "PM2FP"; },
     {{30, 20, kRed}, {15, 12, kRed}, {12, 35, kWhite}, {48, 35, kWhite}}},
    {"edged_polygon",
     [](const Plot& p) {
         // PM2 closes the polygon, so EP also draws the edge from (50, 40) back to (10, 10). At x
         // = 30 that edge is at y = 10 + 20 * 30 / 40 = 25, where the probe expects ink.
         return kWide + "PUPA" + p.at(10, 10) + "PM0PDPA" + p.at(50, 10) + "," + p.at(50, 40) + "PM2EP";
     },
     {{30, 10, kBlack}, {50, 25, kBlack}, {30, 25, kBlack}, {45, 20, kWhite}}},
    {"open_path_edged_after_a_pen_up_close",
     [](const Plot& p) {
         // PU before PM2 makes the closing edge a pen-up one, which EP leaves out, so (30, 25)
         // stays white here.
         return kWide + "PUPA" + p.at(10, 10) + "PM0PDPA" + p.at(50, 10) + "," + p.at(50, 40) + "PUPM2EP";
     },
     {{30, 10, kBlack}, {50, 25, kBlack}, {30, 25, kWhite}}},
    {"polygon_with_a_circle",
     [](const Plot& p) { return "PUPA" + p.at(40, 40) + "PM0CI400PM2FP"; },
     {{40, 40, kBlack}, {40, 48, kBlack}, {40, 52, kWhite}}},
    {"dot_where_the_pen_goes_down",
     [](const Plot& p) { return kWide + "PUPA" + p.at(60, 60) + "PDPU"; },
     {{60, 60, kBlack}, {61.5, 60, kWhite}}},
    {"soft_clip_window",
     [](const Plot& p) {
         // Drawing x 40 is the smaller plot X and so belongs to the window's first corner. Of the
         // line from 10 to 70 mm only the part from 20 to 40 remains.
         return kWide + "IW" + p.at(40, 0) + "," + p.at(20, 80) + p.polyline({{10, 30}, {70, 30}});
     },
     {{30, 30, kBlack}, {15, 30, kWhite}, {60, 30, kWhite}}},
};

class Geometry : public ::testing::TestWithParam<std::tuple<GeometryCase, Area>> {};

TEST_P(Geometry, LandsWhereItsCommandsSay)
{
    const auto& [c, area] = GetParam();
    // The body and the job around it must use the same plot, or coordinates written for one frame
    // would be read in the other.
    const Plot plot{area};
    const Preview preview = render(plot.job(c.body(plot)));
    EXPECT_TRUE(preview.report.unknown_commands.empty());
    expect_probes(preview.picture, c.probes, c.name);
}

INSTANTIATE_TEST_SUITE_P(Frames, Geometry,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kLandscape, kPortrait)),
                         [](const auto& info) {
                             // GoogleTest needs unique names within a suite, and each case runs
                             // once per frame, so the frame is part of the name.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param).rotated ? "_rotated" : "_unrotated");
                         });

}  // namespace
}  // namespace trv8::preview::test
