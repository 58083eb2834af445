// Marks as a printer sets them, in whole dots: areas that share an edge leave no seam, and a
// point or a sliver narrower than a dot still prints one.
#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

const Plot kPlot{kLandscape};

std::string triangle(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c)
{
    return "PUPA" + kPlot.at(a.first, a.second) + "PM0PDPA" + kPlot.at(b.first, b.second) + "," +
           kPlot.at(c.first, c.second) + "PM2FP";
}

bool black_near(const Picture& picture, double x_mm, double y_mm)
{
    const double k = picture.dpi() / 25.4;
    const int cx = static_cast<int>(std::floor(x_mm * k));
    const int cy = static_cast<int>(std::floor(picture.height() - y_mm * k));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (picture.pixel(x, y) == kBlack) return true;
    return false;
}

TEST(DeviceMarks, AreasSharingAnEdgeLeaveNoSeam)
{
    // Two triangles make a square; every pixel along their shared diagonal is ink.
    const Preview p = render(kPlot.job(triangle({10, 10}, {50, 10}, {50, 50}) + triangle({10, 10}, {50, 50}, {10, 50})));
    for (double t = 11; t < 49; t += 0.1)
        ASSERT_EQ(at_mm(p.picture, t, t), kBlack) << "on the shared edge at " << t << " mm";
}

TEST(DeviceMarks, APointPrintsAtLeastOneDotAtAnyResolution)
{
    // The driver's point at high resolution: a rectangle 3 plotter units (0.075 mm) wide.
    for (const double dpi : {10.0, 50.0, 101.6}) {
        const Preview p = render(kPlot.job("PUPA" + kPlot.at(30, 30) + "RR-3,3"), dpi);
        EXPECT_TRUE(black_near(p.picture, 30, 30)) << dpi << " dpi";
    }
    // And a pen that goes down and up in place, with the thinnest pen.
    const Preview dot = render(kPlot.job("PW0PUPA" + kPlot.at(40, 30) + "PDPU"), 10);
    EXPECT_TRUE(black_near(dot.picture, 40, 30));
}

TEST(DeviceMarks, AHairlineSliverStillPrints)
{
    // A filled rectangle 40 mm long but far thinner than a pixel at 25 dpi.
    const Preview p = render(kPlot.job("PUPA" + kPlot.at(10, 30) + "RR-1600,1"), 25.4);
    for (const double x : {12.0, 30.0, 48.0}) EXPECT_TRUE(black_near(p.picture, x, 30)) << x << " mm";
}

}  // namespace
}  // namespace trv8::preview::test
