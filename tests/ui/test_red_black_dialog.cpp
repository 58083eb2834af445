// The red/black dialog (105): the red pen locked by the all-black box, the image colour.
#include "dialog_fixture.h"
#include "ui/control_ids.h"
#include "ui/dlg_custom_settings2.h"

using afx::Dialog_Input;
using namespace ui::ids;

namespace {

// Supplies the settings the red/black tests start from; each test then declares only what differs.
class Red_Black_Dialog : public Dialog_Fixture {
protected:
    // The dialog member is already constructed when this body runs. The declarations still count,
    // as do those made later in a test, because the dialog reads its settings when it opens. The
    // 500 for YohakuTop is above the general dialog's limit of 200 on purpose.
    Red_Black_Dialog() {
        for (auto [key, number] : std::initializer_list<std::pair<const char16_t*, long>>{
                 {u"Device_ID", 2}, {u"CanDoOutTray", 1}, {u"OutTrayMode", 0}, {u"Fill_Mode", 0},
                 {u"CanDoRed", 1}, {u"CanDoPenRed", 1}, {u"PenRed", 0}, {u"ImageRed", 0}, {u"PlotPos", 3},
                 {u"YohakuTop", 500}})
            declare(key, number);
    }
    CDlgCustomSettings2 dialog{definition, nullptr};
};

// The two stored values contradict each other, and the all-black box wins: the pen is cleared on
// opening, and a plain OK stores 0 over the 1.
TEST_F(Red_Black_Dialog, AllBlackStoredWithTheRedPenLocksItOffAndOkWritesItOff) {
    declare(u"Fill_Mode", 1L);
    declare(u"PenRed", 1L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(pen_red).check(), BST_UNCHECKED);
        EXPECT_FALSE(in.control(pen_red).enabled());
        EXPECT_FALSE(in.control(red_black::pen_group).enabled());
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PenRed"), 0);
}

TEST_F(Red_Black_Dialog, TheAllBlackBoxLocksTheRedPenWhileItIsChecked) {
    declare(u"PenRed", 1L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(pen_red).check(), BST_CHECKED);
        in.click(all_black);
        EXPECT_FALSE(in.control(pen_red).enabled());
        EXPECT_EQ(in.control(pen_red).check(), BST_UNCHECKED);
        // The lock clears the member as well as the box, so OK would write 0 even though the
        // disabled box cannot be clicked.
        EXPECT_EQ(dialog.m_common.pen_red.value, 0);
        in.click(all_black);
        EXPECT_TRUE(in.control(pen_red).enabled());
        EXPECT_EQ(in.control(pen_red).check(), BST_UNCHECKED);  // unlocked, not restored
        // The earlier 1 is gone after the unlock, so it takes another click to get it stored
        // again.
        in.click(pen_red);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PenRed"), 1);
    EXPECT_EQ(value(u"Fill_Mode"), 0);
}

// CanDoPenRed 0 disables the pen and its group box, while the image radios go on working and
// writing.
TEST_F(Red_Black_Dialog, WithoutTheRedPenCommandOnlyThePenIsLocked) {
    declare(u"CanDoPenRed", 0L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(in.control(pen_red).enabled());
        EXPECT_FALSE(in.control(red_black::pen_group).enabled());
        in.click(image_red);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"ImageRed"), 1);
}

// The two stored inputs, the expected state of both radios, and the ImageRed expected after OK.
struct Image_Case {
    long can_do_red, image_red;
    int black_checked, red_checked;
    long written;
};

class ImageColour : public Red_Black_Dialog, public testing::WithParamInterface<Image_Case> {};

// ImageRed serves as the index of the checked radio: 0 is black, 1 is red. CanDoRed 0 disables
// every control listed below but does not change which radio is shown or what is written.
TEST_P(ImageColour, IsShownAsTheRadioIndexAndWrittenFromIt) {
    Image_Case c = GetParam();
    declare(u"CanDoRed", c.can_do_red);
    declare(u"ImageRed", c.image_red);
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(image_black).check(), c.black_checked);
        EXPECT_EQ(in.control(image_red).check(), c.red_checked);
        for (UINT id : {red_black::group, red_black::pen_group, image_group, pen_red, image_black, image_red})
            EXPECT_EQ(in.control(id).enabled(), c.can_do_red != 0) << id;
        in.click(IDOK);  // no margin check in this dialog: the stored 500 passes
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(value(u"ImageRed"), c.written);
    // Margins and plot position have no effect here, yet OK must carry them through unchanged.
    EXPECT_EQ(value(u"YohakuTop"), 500);
    EXPECT_EQ(value(u"PlotPos"), 3);
}

// An index of 2 matches neither radio, so none is checked, and reading the group back gives -1,
// which is what OK then stores.
INSTANTIATE_TEST_SUITE_P(Values, ImageColour,
                         testing::Values(Image_Case{1, 0, 1, 0, 0}, Image_Case{1, 1, 0, 1, 1},
                                         Image_Case{1, 2, 0, 0, -1}, Image_Case{0, 0, 1, 0, 0},
                                         Image_Case{0, 1, 0, 1, 1}));

}  // namespace
