// Pens, colours, widths, line types, line ends, fill types, merge and transparency.
#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

struct AttributeCase {
    const char* name;
    std::string body;  // in the unrotated frame
    std::vector<Probe> probes;
};

void PrintTo(const AttributeCase& c, std::ostream* out)
{
    *out << c.name;
}

const Plot kPlot{kLandscape};

std::string line(double x0, double y0, double x1, double y1)
{
    return kPlot.polyline({{x0, y0}, {x1, y1}});
}
std::string box(double x0, double y0, double x1, double y1)
{
    return "PUPA" + kPlot.at(x0, y0) + "RA" + kPlot.at(x1, y1);
}

const AttributeCase kCases[] = {
    // Pens and colours.
    {"default_pen_colours",
     "PW1SP2" + line(10, 10, 50, 10) + "SP3" + line(10, 20, 50, 20) + "SP5" + line(10, 30, 50, 30),
     {{30, 10, kRed}, {30, 20, kGreen}, {30, 30, kBlue}}},
    {"pen_colour_through_the_colour_range",
     "PW1CR0,100,0,100,0,100PC1,100,0,100" + line(10, 10, 50, 10),
     {{30, 10, kMagenta}}},
    {"pen_numbers_past_the_palette_wrap", "PW1NP4SP5" + line(10, 10, 50, 10), {{30, 10, kRed}}},
    {"pen_width_in_millimetres",
     "PW3" + line(10, 40, 50, 40),
     {{30, 41.2, kBlack}, {30, 38.8, kBlack}, {30, 42, kWhite}}},
    {"pen_width_of_one_pen", "PW3,2PW0.3,1SP2" + line(10, 40, 50, 40), {{30, 41.2, kRed}}},
    // Line types: LT2 is 50 % dash, 50 % gap of the pattern length, here 10 mm from the line's start.
    {"fixed_line_type",
     "PW1LT2,10,1" + line(10, 40, 62, 40),
     {{12.5, 40, kBlack}, {17.5, 40, kWhite}, {22.5, 40, kBlack}, {51, 40, kBlack}, {61, 40, kBlack}}},
    // Adaptive: 52 mm holds the 10 mm pattern five times, stretched to 10.4 mm, ending on a gap.
    {"adaptive_line_type",
     "PW1LT-2,10,1" + line(10, 40, 62, 40),
     {{12.5, 40, kBlack}, {51, 40, kWhite}, {53, 40, kBlack}, {61, 40, kWhite}}},
    {"user_line_type", "PW1UL2,80,20LT2,10,1" + line(10, 40, 62, 40), {{17, 40, kBlack}, {19, 40, kWhite}}},
    {"solid_again_after_LT", "PW1LT2,10,1LT" + line(10, 40, 62, 40), {{17.5, 40, kBlack}}},
    {"dots_at_the_points_only",
     "PW1LT0" + kPlot.polyline({{10, 50}, {40, 50}, {40, 70}}),
     {{40, 50, kBlack}, {10, 50, kBlack}, {25, 50, kWhite}, {40, 60, kWhite}}},
    // Line ends, 2 mm wide.
    {"butt_ends", "PW2LA1,1" + line(20, 60, 40, 60), {{40.6, 60, kWhite}, {39.5, 60, kBlack}}},
    {"square_ends", "PW2LA1,2" + line(20, 60, 40, 60), {{40.6, 60, kBlack}, {40.6, 60.6, kBlack}}},
    {"round_ends", "PW2LA1,4" + line(20, 60, 40, 60), {{40.6, 60, kBlack}, {40.9, 60.9, kWhite}}},
    // Fill types.
    {"solid_fill", "SP2FT1" + box(10, 10, 50, 30), {{30, 20, kRed}, {11, 29, kRed}}},
    // Hatching with 1 mm lines every 2 mm through the anchor, horizontal at angle 0; the anchor
    // lies off the 2 mm grid of the sheet so that only it can put the lines there.
    {"hatch_through_the_anchor",
     "PW1AC" + kPlot.at(10, 11) + "FT3,80,0" + box(10, 10, 50, 30),
     {{30, 21.1, kBlack}, {30, 22.1, kWhite}, {30, 23.1, kBlack}}},
    {"hatch_at_90_degrees",
     "PW1AC" + kPlot.at(11, 10) + "FT3,80,90" + box(10, 10, 50, 30),
     {{21.1, 15, kBlack}, {22.1, 15, kWhite}}},
    {"cross_hatch",
     "PW1AC" + kPlot.at(11, 11) + "FT4,80,0" + box(10, 10, 50, 30),
     {{21.1, 22, kBlack}, {22, 21.1, kBlack}, {22, 22, kWhite}}},
    {"shading", "FT10,50" + box(10, 10, 50, 30), {{30, 20, Rgb{128, 128, 128}}}},
    {"fill_stays_inside_its_area", "PW1FT3,80,0" + box(10, 10, 50, 30), {{30, 32.1, kWhite}, {52, 20.1, kWhite}}},
    // Two squares in one polygon: even-odd leaves the overlap empty, non-zero fills it.
    {"even_odd_fill",
     "PUPA" + kPlot.at(10, 10) + "PM0PDPA" + kPlot.at(40, 10) + "," + kPlot.at(40, 40) + "," + kPlot.at(10, 40) +
         "PM1PUPA" + kPlot.at(25, 25) + "PDPA" + kPlot.at(55, 25) + "," + kPlot.at(55, 55) + "," + kPlot.at(25, 55) +
         "PM2FP0",
     {{15, 15, kBlack}, {32, 32, kWhite}, {50, 50, kBlack}}},
    {"non_zero_fill",
     "PUPA" + kPlot.at(10, 10) + "PM0PDPA" + kPlot.at(40, 10) + "," + kPlot.at(40, 40) + "," + kPlot.at(10, 40) +
         "PM1PUPA" + kPlot.at(25, 25) + "PDPA" + kPlot.at(55, 25) + "," + kPlot.at(55, 55) + "," + kPlot.at(25, 55) +
         "PM2FP1",
     {{32, 32, kBlack}}},
    // After PM1 the next subpolygon starts where the pen is: here the first square's last corner.
    {"subpolygon_from_the_pen",
     "PUPA" + kPlot.at(10, 10) + "PM0PDPA" + kPlot.at(30, 10) + "," + kPlot.at(30, 30) + "PM1PDPA" +
         kPlot.at(50, 30) + "," + kPlot.at(50, 50) + "PM2FP",
     {{25, 15, kBlack}, {45, 35, kBlack}, {35, 45, kWhite}, {15, 25, kWhite}}},
    // Merge and transparency.
    {"opaque_marks_cover",
     "MC0SP2" + box(10, 10, 40, 40) + "SP5" + box(25, 25, 55, 55),
     {{15, 15, kRed}, {32, 32, kBlue}, {50, 50, kBlue}}},
    {"merged_marks_combine_like_inks",
     "MC1SP2" + box(10, 10, 40, 40) + "SP5" + box(25, 25, 55, 55),
     {{15, 15, kRed}, {32, 32, kBlack}, {50, 50, kBlue}}},
    {"white_is_transparent", "TR1" + box(10, 10, 40, 40) + "SP0" + box(25, 25, 55, 55), {{32, 32, kBlack}}},
    {"white_is_opaque_without_transparency",
     "TR0" + box(10, 10, 40, 40) + "SP0" + box(25, 25, 55, 55),
     {{32, 32, kWhite}, {15, 15, kBlack}}},
};

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attributes, DrawAsTheirCommandsSay)
{
    const AttributeCase& c = GetParam();
    const Preview preview = render(kPlot.job(c.body));
    EXPECT_TRUE(preview.report.unknown_commands.empty());
    expect_probes(preview.picture, c.probes, c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, Attributes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trv8::preview::test
