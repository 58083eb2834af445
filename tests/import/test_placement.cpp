// Where a page lands, and which pages a user chose.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "import/page_ranges.h"
#include "import/placement.h"

namespace trv8::import {
namespace {

// The default configuration's window: 584 x 831 mm at 600 dots per inch.
const Window a1_area{13795, 19630, 600 / 25.4, 600 / 25.4};

Page_Geometry page(double width, double height, std::optional<Page_Box> ink) { return {{0, 0, width, height}, ink}; }

// Where a page point lands, in millimetres of the area from its lower-left corner.
std::pair<double, double> landing(const Page_Placement& p, double x, double y) {
    return {(p.a * x + p.c * y + p.e) / a1_area.dots_per_mm_x, (p.b * x + p.d * y + p.f) / a1_area.dots_per_mm_y};
}

struct Placement_Case {
    const char* name;
    Page_Geometry page;
    Placement_Options options;
    double scale;
    bool rotated, shrunk;
};

class Placement : public ::testing::TestWithParam<Placement_Case> {};

TEST_P(Placement, ScalesTurnsAndCentres) {
    const Placement_Case& c = GetParam();
    Page_Placement p = place_page(c.page, a1_area, c.options);
    EXPECT_NEAR(p.scale, c.scale, 1e-3);
    EXPECT_EQ(p.rotated, c.rotated);
    EXPECT_EQ(p.shrunk, c.shrunk);
    // The page's centre is the area's centre.
    auto [cx, cy] = landing(p, c.page.box.width() / 2, c.page.box.height() / 2);
    EXPECT_NEAR(cx, 13795 / a1_area.dots_per_mm_x / 2, 0.01);
    EXPECT_NEAR(cy, 19630 / a1_area.dots_per_mm_y / 2, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Placement,
    ::testing::Values(
        // An A1 sheet drawn inside a 10 mm border: its marks fit, so it keeps its scale.
        Placement_Case{"A1WithBorder", page(594, 841, Page_Box{10, 10, 584, 831}), {}, 1, false, false},
        // Marks up to the paper's edge do not fit: the page is shrunk to the area.
        Placement_Case{"A1ToTheEdge", page(594, 841, Page_Box{0, 0, 594, 841}), {}, 584 / 594.0, false, true},
        Placement_Case{"A0", page(841, 1189, Page_Box{0, 0, 841, 1189}), {}, 584 / 841.0, false, true},
        // A small page stays small unless asked to fill the area.
        Placement_Case{"A4", page(210, 297, Page_Box{20, 20, 190, 277}), {}, 1, false, false},
        Placement_Case{"A4Fit", page(210, 297, Page_Box{20, 20, 190, 277}), {true, true}, 584 / 210.0, false, false},
        // Landscape on portrait is turned, unless told not to; then it must shrink to the width.
        Placement_Case{"A1Landscape", page(841, 594, Page_Box{10, 10, 831, 584}), {}, 1, true, false},
        Placement_Case{"A1LandscapeNoRotate", page(841, 594, Page_Box{10, 10, 831, 584}), {false, false}, 584 / 841.0,
                       false, true},
        // Square pages are never turned, and a blank page keeps its size.
        Placement_Case{"Square", page(500, 500.3, Page_Box{0, 0, 500, 500}), {}, 1, false, false},
        Placement_Case{"Blank", page(2000, 3000, std::nullopt), {}, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placement_Turn, APageTurnedLiesWithItsTopAlongTheAreasLeftEdge) {
    // 841 x 594 mm turned onto the 584 x 831 mm area: 594 across, 841 up, centred, so it
    // overhangs 5 mm on every side.
    Page_Placement p = place_page(page(841, 594, Page_Box{10, 10, 831, 584}), a1_area, {});
    auto [top_x, top_y] = landing(p, 420, 0);        // the middle of the page's top edge
    auto [right_x, right_y] = landing(p, 841, 297);  // the middle of its right edge
    EXPECT_NEAR(top_x, -5, 0.01);
    EXPECT_NEAR(top_y, 415, 0.01);
    EXPECT_NEAR(right_x, 292, 0.01);
    EXPECT_NEAR(right_y, 836, 0.01);
}

TEST(Page_Ranges, ListsAndRangesInTheOrderGiven) {
    EXPECT_EQ(parse_page_ranges("1-3,7"), (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(parse_page_ranges("5,2-2,1"), (std::vector<int>{5, 2, 1}));
    for (const char* bad : {"", "0", "3-1", "1,,2", "a", "1-", "-2", "1.5", "2000000"}) {
        EXPECT_THROW(parse_page_ranges(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace trv8::import
