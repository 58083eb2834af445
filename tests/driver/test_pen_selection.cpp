// The pen of each primitive: dynamic pens re-coloured in turn, palette matches, pen 1
// re-coloured without a palette, one fixed pen, the rendition's pen number, and the all-black
// and gray conditions.
#include "vector_fixture.h"

namespace trv8::test {
namespace {

namespace k = setting_key;
const HT_DCI_Point line[] = {{100, 100, 0}, {200, 100, 0}};

// The palette and the order of the dynamic pens live on in the driver between calls, so the result
// of pens_for depends on the colours asked for before.
class Pen_Selection : public Vector_Test {
protected:
    // The PC and SP commands of a line in the colour.
    Commands pens_for(HT_RGB32 color) {
        // The filter leaves out movement. An empty answer means that the right pen was already
        // selected and had the right colour.
        driver->draw_polyline(rendition([&](auto& a) { a.color = color; }), 2, line);
        return only(commands(), {"PC", "SP"});
    }
    // Colours the palette does not hold at the start.
    static HT_RGB32 unheld(int i) { return rgb(1, 2, 3 + i); }
};

// A colour the palette lacks takes the next of pens 1 to 7, is written with PC and is then
// selected. The eighth colour has to take pen 7 again, the one used longest ago.
TEST_F(Pen_Selection, DynamicPensAreRecolouredSevenToOneThenSevenAgain) {
    begin();
    const int expected_pens[] = {7, 6, 5, 4, 3, 2, 1, 7};
    for (int i = 0; i < 8; ++i) {
        // The check only makes sense for a colour that is not held yet; an exact match would
        // select its pen without PC.
        ASSERT_EQ(-1, driver->m_palette->closest_match(unheld(i), true));
        const std::string p = std::to_string(expected_pens[i]);
        EXPECT_EQ((Commands{"PC" + p + ",1,2," + std::to_string(3 + i), "SP" + p}), pens_for(unheld(i))) << i;
        EXPECT_EQ(unheld(i).b, driver->m_palette->entry(expected_pens[i]).color.b);
        EXPECT_EQ(1, driver->m_palette->entry(expected_pens[i]).use_count) << "one use: the old colour's was given back";
    }
}

// The front of m_pen_order is the pen to be re-coloured next, and using one of the dynamic pens
// moves it to the back. That protects recent colours: after pens 7 and 6 are used the front is 5,
// and the new colour near the end takes it.
TEST_F(Pen_Selection, AHeldColourSelectsItsPenWithoutRecolouringAndMovesItLast) {
    begin();
    pens_for(unheld(0));  // pen 7
    pens_for(unheld(1));  // pen 6
    EXPECT_EQ((std::vector<std::uint16_t>{5, 4, 3, 2, 1, 7, 6}), driver->m_pen_order.values());
    EXPECT_EQ((Commands{"SP7"}), pens_for(unheld(0)));
    EXPECT_EQ((std::vector<std::uint16_t>{5, 4, 3, 2, 1, 6, 7}), driver->m_pen_order.values());
    EXPECT_EQ((Commands{"SP3"}), pens_for(rgb(0, 255, 0))) << "a basic colour's pen";
    EXPECT_EQ((std::vector<std::uint16_t>{5, 4, 2, 1, 6, 7, 3}), driver->m_pen_order.values());
    // Pen 59 is not one of the seven dynamic pens and is never up for re-colouring here, so its
    // use leaves the queue as it was.
    EXPECT_EQ((Commands{"SP59"}), pens_for(rgb(51, 102, 153))) << "a colour of the cube keeps the order";
    EXPECT_EQ((std::vector<std::uint16_t>{5, 4, 2, 1, 6, 7, 3}), driver->m_pen_order.values());
    EXPECT_EQ((Commands{"PC5,1,2,9", "SP5"}), pens_for(unheld(6)));
    EXPECT_EQ((Commands{}), pens_for(unheld(6))) << "the same pen again writes nothing";
}

// For 10,200,40 the weights of 30, 59 and 11 percent give 3 + 118 + 4.4, written as 125.
TEST_F(Pen_Selection, GrayConditionWritesLuminanceButMatchesTheColourItself) {
    struct Case {
        const char* name;
        long can_do_gray_sw, fill_mode;
        HT_RGB32 color;
        std::string pc;
    };
    const Case cases[] = {
        {"no gray switch", 0, 0, rgb(250, 0, 0), "PC7,75,75,75"},
        {"fill mode not 0", 1, 2, rgb(250, 0, 0), "PC7,75,75,75"},
        {"mixed colour", 0, 0, rgb(10, 200, 40), "PC7,125,125,125"},
        {"equal components unchanged", 0, 0, rgb(100, 100, 100), "PC7,100,100,100"},
        {"colour output", 1, 0, rgb(250, 0, 0), "PC7,250,0,0"},
    };
    for (const Case& c : cases) {
        set_item(*host, k::CanDoGraySW, c.can_do_gray_sw);
        set_item(*host, k::Fill_Mode, c.fill_mode);
        renew();
        begin();
        ASSERT_EQ(-1, driver->m_palette->closest_match(c.color, true)) << c.name;
        EXPECT_EQ(c.pc, only(pens_for(c.color), {"PC"}).at(0)) << c.name;
        // The palette keeps the original colour, not the gray that was sent. Otherwise the next
        // line in the same colour would find no exact match and would re-colour another pen.
        EXPECT_EQ(c.color, driver->m_palette->entry(7).color) << c.name;
        EXPECT_EQ(Commands{}, pens_for(c.color)) << c.name;
    }
}

// Red gets pen 85, not the luminance 76: the gray nearest to 255,0,0 by distance is the mean of
// the components, 255 / 3.
TEST_F(Pen_Selection, GrayPaletteAnswersTheClosestGray) {
    set_item(*host, k::GraySW, 1);
    begin();
    EXPECT_EQ((Commands{"SP85"}), pens_for(rgb(255, 0, 0)));
    EXPECT_EQ((Commands{"SP200"}), pens_for(rgb(200, 200, 200)));
}

// Without a palette the driver has to remember pen 1's colour itself. The repeated red writes
// nothing, and black needs only PC because pen 1 is still selected.
TEST_F(Pen_Selection, WithoutPaletteColourSystemOneRecoloursPenOne) {
    begin();
    driver->m_palette->release();
    driver->m_palette = nullptr;
    EXPECT_EQ((Commands{"PC1,255,0,0", "SP1"}), pens_for(rgb(255, 0, 0))) << "unconverted";
    EXPECT_EQ((Commands{}), pens_for(rgb(255, 0, 0)));
    EXPECT_EQ((Commands{"PC1,0,0,0"}), pens_for(rgb(0, 0, 0)));
}

// All-black needs Fill_Mode 1 and neither of the two raster flags. It changes only which pen is
// selected; the palette and the pen order go on as usual.
TEST_F(Pen_Selection, AllBlackSelectsTheBlackPenWhileColoursAreKept) {
    struct Case {
        long fill_mode;
        bool color_raster, two_level_raster;
        bool all_black;
    };
    const Case cases[] = {
        {1, false, false, true}, {1, true, false, false}, {1, false, true, false}, {0, false, false, false}, {2, false, false, false},
    };
    for (const Case& c : cases) {
        set_item(*host, k::Fill_Mode, c.fill_mode);
        renew();
        begin();
        driver->m_color_raster = c.color_raster;
        driver->m_two_level_raster = c.two_level_raster;
        const std::string black = "SP" + std::to_string(driver->m_black_pen);
        const Commands written = pens_for(unheld(0));
        ASSERT_EQ(2u, written.size()) << c.fill_mode;
        // Only the start of the command is compared, because a Fill_Mode other than 0 turns the
        // colour into gray and so changes its numbers.
        EXPECT_EQ(0u, written[0].rfind("PC7,", 0)) << "the pen is re-coloured all the same";
        EXPECT_EQ(c.all_black ? black : "SP7", written[1]) << c.fill_mode << c.color_raster << c.two_level_raster;
        EXPECT_EQ(c.all_black, driver->all_black_condition());
        // The rendition's own pen is remembered even when the black pen was selected in its place.
        EXPECT_EQ(7, driver->m_attributes.rendition_pen);
    }
}

// The pen number comes from the name of the first physical pen, whatever the line's colour, and no
// PC is written. Without pens, or with a name of 0, it is pen 1.
TEST_F(Pen_Selection, ColourSystemTwoSelectsOneFixedPenOnce) {
    struct Case {
        const char* name;
        std::vector<HT_Physical_Pen> pens;
        std::string selected;
    };
    const Case cases[] = {
        {"the configuration's pen", {{u"5", rgb(255, 0, 0)}, {u"2", rgb(0, 0, 0)}}, "SP5"},
        {"no physical pens", {}, "SP1"},
        {"a pen named 0 is taken as 1", {{u"0", rgb(0, 0, 0)}}, "SP1"},
    };
    for (const Case& c : cases) {
        forget_host();
        set_item(*host, k::Emulation, 1);
        set_color_mode(2);
        set_physical_pens(c.pens);
        renew();
        begin();
        EXPECT_EQ((Commands{c.selected}), pens_for(rgb(0, 0, 255))) << c.name;
        EXPECT_EQ((Commands{}), pens_for(rgb(0, 255, 0))) << c.name;
        // Both remembered pens are cleared, as at a page start, so the driver has to select the
        // pen again.
        driver->m_attributes.rendition_pen = -1;
        driver->m_selected_pen = -1;
        EXPECT_EQ((Commands{c.selected}), pens_for(rgb(0, 255, 0))) << c.name << ": chosen again after a reset";
    }
}

// Neither PC nor SP is written for red; the SP1 of the page start stays in force.
TEST_F(Pen_Selection, OtherColourSystemsLeaveThePenOfThePageStart) {
    set_color_mode(0);
    begin();
    EXPECT_EQ((Commands{}), pens_for(rgb(255, 0, 0)));
}

// The pen number comes straight from color_index and the colour is ignored, so no PC appears.
// Repeating a number writes nothing.
TEST_F(Pen_Selection, VirtualPensSelectTheRenditionsPenNumber) {
    config().get_res_color_mem_configuration()->name = u"255_Virtual_Pens";
    begin();
    auto pen = [&](int index) {
        driver->draw_polyline(rendition([&](auto& a) { a.color_index = index, a.color = rgb(1, 2, 3); }), 2, line);
        return only(commands(), {"PC", "SP"});
    };
    EXPECT_EQ((Commands{"SP12"}), pen(12));
    EXPECT_EQ((Commands{}), pen(12));
    EXPECT_EQ((Commands{"SP200"}), pen(200));
}

}  // namespace
}  // namespace trv8::test
