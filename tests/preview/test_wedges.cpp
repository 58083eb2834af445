// Wedges (WG, EW) around the pen and the PCL cross-hatch fills (FT21).
#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// A wide sheet (100 x 200 mm) in the default frame: X right and Y up, a user unit a plotter unit.
const std::string kSheet = "IN;PS4000,8000;SP1;PW0.5;";

Rgb at_units(const Picture& picture, double x, double y)
{
    const double k = picture.dpi() / 1016;
    return picture.pixel(static_cast<int>(x * k), static_cast<int>(picture.height() - y * k));
}

TEST(Wedges, AFilledWedgeCoversItsSectorOnly)
{
    // Radius 1000 units from 0 to 90 degrees around (4000, 2000): the upper right quarter.
    const Preview p = render(kSheet + "PA4000,2000;WG1000,0,90;");
    EXPECT_TRUE(p.report.unknown_commands.empty());
    EXPECT_EQ(at_units(p.picture, 4500, 2500), kBlack);
    EXPECT_EQ(at_units(p.picture, 3500, 2500), kWhite) << "upper left";
    EXPECT_EQ(at_units(p.picture, 4500, 1500), kWhite) << "lower right";
    EXPECT_EQ(at_units(p.picture, 4900, 2900), kWhite) << "outside the radius";
}

TEST(Wedges, ANegativeRadiusAndSweepTurnTheWedge)
{
    // Radius -1000 starts at 180 + 0; a sweep of -90 runs clockwise: the upper left quarter.
    const Preview p = render(kSheet + "PA4000,2000;WG-1000,0,-90;");
    EXPECT_EQ(at_units(p.picture, 3500, 2500), kBlack);
    EXPECT_EQ(at_units(p.picture, 3500, 1500), kWhite);
}

TEST(Wedges, AnEdgedWedgeDrawsItsTwoRadiiAndItsArc)
{
    const Preview p = render(kSheet + "PW1;PA4000,2000;EW1000,0,90;");
    EXPECT_TRUE(near(at_units(p.picture, 4500, 2000), kBlack)) << "the first radius";
    EXPECT_TRUE(near(at_units(p.picture, 4000, 2500), kBlack)) << "the second";
    EXPECT_TRUE(near(at_units(p.picture, 4707, 2707), kBlack)) << "the arc at 45 degrees";
    EXPECT_TRUE(near(at_units(p.picture, 4400, 2400), kWhite)) << "inside";
}

// cairo divides an arc by its radius on the device, and a job may give any radius: one of
// 10^70 units must not take it hours, and one of millions of pixels still shows its radii.
TEST(Wedges, AWedgeFarLargerThanTheSheetIsDrawn)
{
    const Preview huge = render(kSheet + "PW1;PA4000,2000;EW1" + std::string(70, '0') + ",45,210;");
    EXPECT_TRUE(huge.report.unknown_commands.empty());
    const Preview large = render(kSheet + "PW1;PA4000,2000;EW30000000,45,210;");
    EXPECT_TRUE(near(at_units(large.picture, 3922, 1710), kBlack)) << "the second radius, at 255 degrees";
    EXPECT_EQ(at_units(large.picture, 4500, 1134), kWhite) << "off both radii";
}

TEST(Patterns, PclCrossHatchesRunAtTheirAngles)
{
    // Ink changes to paper and back often across the hatch lines and never along them.
    const auto changes = [](const Picture& picture, bool horizontal) {
        int n = 0;
        Rgb last = kWhite;
        for (double t = 1200; t < 2800; t += 5) {
            const Rgb c = horizontal ? at_units(picture, t, 2013) : at_units(picture, 2013, t);
            n += c != last && t > 1200;
            last = c;
        }
        return n;
    };
    const Preview horizontal = render(kSheet + "FT21,1;PA1000,1000;RA3000,3000;");
    const Preview vertical = render(kSheet + "FT21,2;PA1000,1000;RA3000,3000;");
    EXPECT_TRUE(horizontal.report.notes.empty()) << horizontal.report.notes.front();
    EXPECT_GT(changes(horizontal.picture, false), 10);
    EXPECT_LE(changes(horizontal.picture, true), 1);
    EXPECT_GT(changes(vertical.picture, true), 10);
    EXPECT_LE(changes(vertical.picture, false), 1);
}

}  // namespace
}  // namespace trv8::preview::test
