// The colour and user-code dialog (112): monochrome processing and the all-black box lock the
// red pen.
#include "dialog_fixture.h"
#include "ui/control_ids.h"
#include "ui/dlg_custom_settings4.h"

using afx::Dialog_Input;
using namespace ui::ids;
namespace col = ui::ids::colour;

namespace {

// Starts in full colour (GraySW 0) with the red pen offered but off (PenRed 0), the image in red
// and the user code 42. A test changes a setting by declaring it again before run; that works
// although the dialog member already exists, because the dialog takes up the settings when it is
// run.
class Colour_Dialog : public Dialog_Fixture {
protected:
    Colour_Dialog() {
        for (auto [key, number] : std::initializer_list<std::pair<const char16_t*, long>>{
                 {u"Device_ID", 10}, {u"CanDoOutTray", 1}, {u"OutTrayMode", 2}, {u"CanDoEndEmu", 1},
                 {u"EndEmuMode", 1}, {u"Fill_Mode", 0}, {u"CanDoRed", 1}, {u"CanDoPenRed", 1}, {u"PenRed", 0},
                 {u"ImageRed", 1}, {u"CanDoGraySW", 1}, {u"GraySW", 0}, {u"CanDoUserCode", 1}})
            declare(key, number);
        declare(u"UserCode", std::u16string(u"42"));
    }
    CDlgCustomSettings4 dialog{definition, nullptr};

    // The box and the group around it have to be enabled together; one of them disabled counts as
    // locked.
    static bool pen_usable(Dialog_Input& in) {
        return in.control(pen_red).enabled() && in.control(col::pen_group).enabled();
    }
};

// The locked box is shown unchecked, yet OK leaves the stored 1 alone: what is displayed and what
// is written differ here.
TEST_F(Colour_Dialog, MonochromeStoredLocksThePenWithoutClearingIt) {
    declare(u"GraySW", 1L);
    declare(u"PenRed", 1L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(pen_usable(in));
        EXPECT_EQ(in.control(pen_red).check(), BST_UNCHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PenRed"), 1);
}

// Same start as the test above, but the click counts as a choice even though monochrome is already
// selected, so PenRed goes from 1 to 0.
TEST_F(Colour_Dialog, AClickOnMonochromeClearsTheStoredPen) {
    declare(u"GraySW", 1L);
    declare(u"PenRed", 1L);
    run(dialog, [&](Dialog_Input& in) {
        in.click(monochrome);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"PenRed"), 0);
}

// The four entries of usable are the states at opening, after checking all-black, after unchecking
// it and after full colour. Unchecking leaves monochrome selected, so the pen stays locked until
// full colour is clicked. The lock also dropped the stored pen: it comes back unchecked and OK
// writes 0.
TEST_F(Colour_Dialog, OnlyFullColourUnlocksThePenAfterTheAllBlackBox) {
    declare(u"PenRed", 1L);
    std::vector<bool> usable;
    run(dialog, [&](Dialog_Input& in) {
        usable.push_back(pen_usable(in));
        in.click(all_black);
        usable.push_back(pen_usable(in));
        EXPECT_EQ(in.control(monochrome).check(), BST_CHECKED);
        EXPECT_FALSE(in.control(full_colour).enabled());
        in.click(all_black);
        usable.push_back(pen_usable(in));
        EXPECT_EQ(in.control(monochrome).check(), BST_CHECKED);
        in.click(full_colour);
        usable.push_back(pen_usable(in));
        EXPECT_EQ(in.control(pen_red).check(), BST_UNCHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(usable, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(value(u"PenRed"), 0);
    EXPECT_EQ(value(u"GraySW"), 0);
}

// The flag is 2 here, neither 0 nor 1: the pen starts locked although GraySW is 0, and a click on
// full colour opens it all the same.
TEST_F(Colour_Dialog, APenFlagOtherThanOneLocksAtOpeningButFullColourUnlocks) {
    declare(u"CanDoPenRed", 2L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(pen_usable(in));
        in.click(full_colour);
        EXPECT_TRUE(pen_usable(in));
    });
}

// With CanDoGraySW at 0 neither radio shows the stored mode, but a click on monochrome is still
// taken and OK writes GraySW 1.
TEST_F(Colour_Dialog, WithoutTheChoiceTheProcessingRadiosAreUncheckedButStillWork) {
    declare(u"CanDoGraySW", 0L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_TRUE(in.control(monochrome).enabled());
        EXPECT_EQ(in.control(monochrome).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(full_colour).check(), BST_UNCHECKED);
        in.click(monochrome);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"GraySW"), 1);
}

TEST_F(Colour_Dialog, WithoutRedTheGroupsAreDisabledButTheProcessingRadiosAreNot) {
    declare(u"CanDoRed", 0L);
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {col::image_processing_group, col::pen_settings_group, col::pen_group, image_group, pen_red,
                        image_black, image_red})
            EXPECT_FALSE(in.control(id).enabled()) << id;
        EXPECT_TRUE(in.control(monochrome).enabled());
        // Disabling keeps the check, which is why ImageRed is still 1 after OK.
        EXPECT_EQ(in.control(image_red).check(), BST_CHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"ImageRed"), 1);
}

TEST_F(Colour_Dialog, OkWritesGrayAndTheUserCode) {
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(user_code).text(), u"42");
        // The code is stored as text, so the leading zeros must survive.
        in.type(user_code, u"0099");
        in.click(monochrome);
        in.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(text(u"UserCode"), u"0099");
    EXPECT_EQ(value(u"GraySW"), 1);
}

TEST_F(Colour_Dialog, AnInvalidUserCodeIsEmptiedWithTheMessageWhenLeft) {
    run(dialog, [&](Dialog_Input& in) {
        in.type(user_code, u"4a");
        // Clicking another control takes the focus off the edit and so triggers the check, which
        // puts the focus back on the edit.
        in.click(image_black);
        EXPECT_EQ(in.focus_id(), user_code);
        in.click(IDCANCEL);
    });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, u"ﾕｰｻﾞｰｺｰﾄﾞ 設定ｴﾗｰ");
    EXPECT_EQ(text(u"UserCode"), u"42");  // cancelled
}

}  // namespace
