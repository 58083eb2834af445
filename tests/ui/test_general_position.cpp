// The general dialog's media tests and its position group, with the relayout of the two
// remaining radios on two-position models.
#include "general_dialog_fixture.h"
#include "ui/control_ids.h"

using afx::Dialog_Input;
using namespace ui::ids;

namespace {

// A model with its paper source and size name, and whether the two groups should be open for them.
struct Media_Case {
    long model;
    const char16_t* source;
    const char16_t* size;
    bool open;
};

class MediaTests : public General_Dialog, public testing::WithParamInterface<Media_Case> {};

// Both conditions must hold: the source has to be a roll of that model, and the size has to be a
// non-standard one. Either one failing disables both groups together.
TEST_P(MediaTests, OpenTheMarginAndPositionGroupsOnlyForANonStandardSizeOnARoll) {
    Media_Case c = GetParam();
    declare(u"Device_ID", c.model);
    media(c.size, c.source);
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {margin_top, margin_bottom, spin_top, label_top, unit_bottom, margin_group, margin_left,
                        margin_right, spin_right, position_centre, position_right, position_group})
            EXPECT_EQ(in.control(id).enabled(), c.open) << id;
        // A closed group is disabled, not hidden, so its values can still be read.
        EXPECT_TRUE(in.control(margin_left).visible());
        EXPECT_EQ(in.control(margin_top).text(), u"10");  // shown also when disabled
    });
}

// Whether a source is a roll depends on the model: P3 opens the groups on model 4 but not on model
// 0. Sizes such as A1x2, A0_x_2 and A0x2 count as non-standard, plain A1 does not. Names are
// compared with case, so "userDefined", "user-420x900" and source "p1" all keep the groups closed.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaTests,
    testing::Values(Media_Case{0, u"P1", u"UserDefined", true}, Media_Case{0, u"P0", u"A1x2_縦", true},
                    Media_Case{0, u"P2", u"A0_x_2", true}, Media_Case{0, u"P3", u"UserDefined", false},
                    Media_Case{4, u"P3", u"A0x2", true}, Media_Case{6, u"P4", u"A0x2", false},
                    Media_Case{0, u"P1", u"User-420x900", true}, Media_Case{0, u"P1", u"user-420x900", false},
                    Media_Case{0, u"P1", u"A1_縦", false}, Media_Case{0, u"P1", u"userDefined", false},
                    Media_Case{0, u"p1", u"UserDefined", false}));

TEST_F(General_Dialog, AThreePositionModelOffersAllThreePositionsWhereTheTemplatePutsThem) {
    declare(u"Device_ID", 7L);
    // PlotPos 3 is the left position, 1 the centre and 2 the right.
    declare(u"PlotPos", 3L);
    media(u"A0x2_横", u"P3");
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {position_left, position_centre, position_right}) EXPECT_TRUE(in.control(id).enabled()) << id;
        EXPECT_EQ(in.control(position_left).check(), BST_CHECKED);
        EXPECT_EQ(in.control(position_centre).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(position_centre).text(), u"中央(&C)");
        // 90 and 156 dialog units at 6 pixels per 4 units
        EXPECT_EQ(in.control(position_centre).rect().left, 135);
        EXPECT_EQ(in.control(position_right).rect().left, 234);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PlotPos"), 3);
}

// With two positions there is no left radio, so a stored 3 has to be turned into something the
// dialog can show. It becomes 2, the right position, and OK stores that.
TEST_F(General_Dialog, ATwoPositionModelTurnsLeftIntoRightAndMovesTheTwoRadios) {
    declare(u"Device_ID", 5L);
    declare(u"PlotPos", 3L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(in.control(position_left).visible());
        EXPECT_EQ(in.control(position_centre).text(), u"中央寄せ(&C)");
        EXPECT_EQ(in.control(position_centre).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(position_right).check(), BST_CHECKED);
        // The conversion is made in the member when the dialog opens, before any click.
        EXPECT_EQ(dialog.m_common.plot_pos.value, 2);
        // d = 3 (frame) + 135 = 138 pixels: the centre radio moves 69 to the left, the right one 34.
        EXPECT_EQ(CRect(in.control(position_centre).rect()), CRect(66, 110, 155, 125));
        // The template puts the radios at 135 and 234, so the new left edges are 135 - 69 = 66 and
        // 234 - 34 = 200. Comparing whole rectangles also shows that the size and the row are
        // kept.
        EXPECT_EQ(CRect(in.control(position_right).rect()), CRect(200, 110, 280, 125));
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PlotPos"), 2);
}

// The new layout depends on the model and not on the paper, so the centre radio moves to 66 here
// too. The change from 3 to 2 does depend on the paper: with a standard size neither radio is
// checked and the 3 survives OK.
TEST_F(General_Dialog, ATwoPositionModelMovesTheRadiosAlsoWhenTheGroupIsClosed) {
    declare(u"PlotPos", 3L);
    media(u"A1_縦", u"P1");
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(in.control(position_centre).enabled());
        EXPECT_EQ(in.control(position_centre).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(position_right).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(position_centre).text(), u"中央寄せ(&C)");
        EXPECT_EQ(in.control(position_centre).rect().left, 66);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PlotPos"), 3);  // kept while the group is closed
}

// The model is a two-position one, yet the centre radio keeps its template place and caption: with
// CanDoPlotPos 0 the relayout is skipped altogether.
TEST_F(General_Dialog, WithoutPlotPositionsTheGroupIsHiddenAndNothingMoves) {
    declare(u"CanDoPlotPos", 0L);
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {position_left, position_centre, position_right, position_group})
            EXPECT_FALSE(in.control(id).visible()) << id;
        EXPECT_EQ(in.control(position_centre).rect().left, 135);
        EXPECT_EQ(in.control(position_centre).text(), u"中央(&C)");
    });
}

// Needs a three-position model and an open group, or the left radio could not be clicked.
TEST_F(General_Dialog, APositionClickChoosesItsPlotPosition) {
    declare(u"Device_ID", 7L);
    media(u"A0x2", u"P0");
    std::vector<long> chosen;
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {position_left, position_right, position_centre}) {
            in.click(id);
            // The member is read right after each click, which shows that it follows the radio
            // without waiting for OK.
            chosen.push_back(dialog.m_common.plot_pos.value);
        }
    });
    EXPECT_EQ(chosen, (std::vector<long>{3, 2, 1}));
}

}  // namespace
