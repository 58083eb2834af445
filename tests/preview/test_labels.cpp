// Labels in the stroke font, shaped by the label commands, and labels of a foreign plot file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// A wide sheet (100 x 200 mm) in the default frame: X right and Y up from the lower left
// corner, one user unit a plotter unit, 4 pixels to the millimetre.
const std::string kFrame = "IN;PS4000,8000;SP1;PW1;";
constexpr double kPixelsPerUnit = kDpi / 1016;

Rgb at_units(const Picture& picture, double x, double y)
{
    return picture.pixel(static_cast<int>(x * kPixelsPerUnit), static_cast<int>(picture.height() - y * kPixelsPerUnit));
}

struct Direction {
    const char* name;
    std::string command;  // sets the direction
    double ax, ay;        // the baseline's unit vector
};

void PrintTo(const Direction& d, std::ostream* out)
{
    *out << d.name;
}

class LabelDirection : public ::testing::TestWithParam<Direction> {};

TEST_P(LabelDirection, AnHStandsOnItsBaselineAlongTheDirection)
{
    // SI1,1.5: the H's body is 400 units wide and 600 high; its stems stand 25 and 375 units into
    // its cell and its bar 314 units up.
    const Direction& d = GetParam();
    const Preview p = render(kFrame + d.command + "SI1,1.5;PA4000,2000;LBH\x03");
    EXPECT_TRUE(p.report.unknown_commands.empty());
    const auto probe = [&](double along, double up) {
        return at_units(p.picture, 4000 + d.ax * along - d.ay * up, 2000 + d.ay * along + d.ax * up);
    };
    EXPECT_TRUE(near(probe(25, 300), kBlack)) << "first stem";
    EXPECT_TRUE(near(probe(375, 300), kBlack)) << "second stem";
    EXPECT_TRUE(near(probe(200, 314), kBlack)) << "bar";
    EXPECT_TRUE(near(probe(200, 150), kWhite)) << "between the stems, below the bar";
    EXPECT_TRUE(near(probe(200, -150), kWhite)) << "below the baseline";
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelDirection,
                         ::testing::Values(Direction{"right", "DI1,0;", 1, 0}, Direction{"up", "DI0,1;", 0, 1},
                                           Direction{"left", "DI-1,0;", -1, 0}, Direction{"down", "DI0,-1;", 0, -1},
                                           // P1-P2 spans 8000 x 4000 units: run 50 %, rise 100 % is 45 degrees.
                                           Direction{"relative", "DR50,100;", 0.70710678, 0.70710678}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Labels, CarriageReturnAndLineFeedStartTheNextLineUnderTheFirst)
{
    // SI1,1.5: lines are 2 x 600 units apart.
    const Preview p = render(kFrame + "SI1,1.5;PA1000,3000;LBH\r\nH\x03");
    EXPECT_TRUE(near(at_units(p.picture, 1025, 3300), kBlack));
    EXPECT_TRUE(near(at_units(p.picture, 1025, 3300 - 1200), kBlack));
    EXPECT_TRUE(near(at_units(p.picture, 1650, 3300 - 1200), kWhite)) << "the second line starts at the first's start";
}

TEST(Labels, TheOriginCentresTheLabelOnThePen)
{
    // LO5 centres the single H (400 x 600) on the pen: its stems at -175 and +175.
    const Preview p = render(kFrame + "SI1,1.5;LO5;PA4000,2000;LBH\x03");
    EXPECT_TRUE(near(at_units(p.picture, 4000 - 175, 2000), kBlack));
    EXPECT_TRUE(near(at_units(p.picture, 4000 + 175, 2000), kBlack));
    EXPECT_TRUE(near(at_units(p.picture, 4000, 2000 - 150), kWhite));
}

TEST(Labels, TheNextLabelGoesOnWhereTheLastEndedAndCharacterMovesShiftIt)
{
    // One cell is 1.5 x 400 units; CP2,0 moves two cells on.
    const Preview p = render(kFrame + "SI1,1.5;PA1000,1000;LBH\x03LBH\x03" "CP2,0;LBH\x03");
    for (const double cell : {0.0, 600.0, 2400.0})
        EXPECT_TRUE(near(at_units(p.picture, 1025 + cell, 1300), kBlack)) << cell;
    EXPECT_TRUE(near(at_units(p.picture, 1025 + 1200, 1300), kWhite)) << "the cell CP skipped";
}

TEST(Labels, SlantLeansTheUprightsAndATerminatorOfItsOwnEndsTheLabel)
{
    // SL1: 45 degrees, so the first stem's top (600 up) stands 600 units further along.
    const Preview p = render(kFrame + "SI1,1.5;SL1;DT#;PA1000,1000;LBH#");
    EXPECT_TRUE(near(at_units(p.picture, 1025 + 550, 1550), kBlack));
    EXPECT_TRUE(near(at_units(p.picture, 1025, 1550), kWhite));
}

std::string run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char chunk[4096];
    while (const std::size_t n = fread(chunk, 1, sizeof chunk, pipe.get())) out.append(chunk, n);
    return out;
}

long ink_pixels(const Picture& picture)
{
    long n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) != kWhite;
    return n;
}

TEST(Labels, APlotutilsGraphShowsItsLabels)
{
    // GNU plotutils writes its axis numbers and titles as LB labels in the stick font.
    const std::string plot = run("printf '0 0\\n1 1\\n2 4\\n3 9\\n' | graph -T hpgl -F Stick -X time -Y value -L Squares 2>/dev/null");
    if (plot.empty()) GTEST_SKIP() << "plotutils' graph is not installed (scripts/setup.sh installs it)";
    ASSERT_NE(plot.find("LBSquares"), std::string::npos);
    std::string without_labels;
    for (std::size_t at = 0; at < plot.size();) {
        const std::size_t lb = plot.find("LB", at);
        without_labels += plot.substr(at, lb - at);
        if (lb == std::string::npos) break;
        at = plot.find('\x03', lb);
        at = at == std::string::npos ? plot.size() : at + 1;
    }
    const Preview with = render(plot, 25.4);
    const Preview without = render(without_labels, 25.4);
    for (const std::string& command : with.report.unknown_commands) ADD_FAILURE() << "not known: " << command;
    // 16 labels of 1 to 7 characters: a few hundred pixels of ink at 1 pixel to the millimetre.
    EXPECT_GT(ink_pixels(with.picture), ink_pixels(without.picture) + 200);
}

}  // namespace
}  // namespace trv8::preview::test
