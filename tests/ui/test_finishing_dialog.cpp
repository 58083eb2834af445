// The finishing dialog (111): the folder stamp following the tray, monochrome forced by the
// all-black box, the paper direction, the media tests and the user code.
#include "dialog_fixture.h"
#include "ui/control_ids.h"
#include "ui/dlg_custom_settings3.h"

using afx::Dialog_Input;
using namespace ui::ids;
namespace fin = ui::ids::finishing;

namespace {

// Starts from a user-defined size on the roll P3, which opens the margin, position and direction
// groups. Tray 1 keeps the folder stamp disabled although FolderStamp is 1, and DirectPriSW 1
// stands for landscape. Punch 4 and Edgefold 6 are there to be carried through unchanged.
class Finishing_Dialog : public Dialog_Fixture {
protected:
    Finishing_Dialog() {
        media(u"UserDefined_600x2000", u"P3");
        for (auto [key, number] : std::initializer_list<std::pair<const char16_t*, long>>{
                 {u"Device_ID", 8}, {u"CanDoOutTray", 1}, {u"OutTrayMode", 1}, {u"CanDoEndEmu", 1},
                 {u"EndEmuMode", 0}, {u"Fill_Mode", 0}, {u"CanDoYohaku", 1}, {u"YohakuTop", 5},
                 {u"CanDoYohaku2", 1}, {u"CanDoPlotPos", 1}, {u"PlotPos", 1}, {u"CanDoPunch", 1},
                 {u"Punch", 4}, {u"Edgefold", 6}, {u"CanDoFolderStamp", 1}, {u"FolderStamp", 1},
                 {u"CanDoDirectPriSW", 1}, {u"DirectPriSW", 1}, {u"CanDoGraySW", 1}, {u"GraySW", 0},
                 {u"CanDoUserCode", 1}})
            declare(key, number);
        declare(u"UserCode", std::u16string(u"1234"));
    }
    CDlgCustomSettings3 dialog{definition, nullptr};
};

TEST_F(Finishing_Dialog, TheFolderStampFollowsTheTrayAndKeepsItsValue) {
    std::vector<bool> enabled;
    std::vector<int> checks;
    run(dialog, [&](Dialog_Input& in) {
        // The -1 selects nothing and records the state at opening, with tray 1. Trays 2 and 5
        // enable the stamp, 0 disables it. At opening the disabled box hides its stored 1; once
        // tray 2 has shown the check, tray 0 disables the box but leaves it checked.
        for (int tray : {-1, 2, 0, 5}) {
            if (tray >= 0) in.select(tray_list, tray);
            enabled.push_back(in.control(fin::folder_stamp).enabled());
            checks.push_back(in.control(fin::folder_stamp).check());
        }
        in.click(IDOK);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(checks, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(value(u"FolderStamp"), 1);
    EXPECT_EQ(value(u"OutTrayMode"), 5);
}

TEST_F(Finishing_Dialog, TheAllBlackBoxForcesMonochromeAndUncheckingKeepsIt) {
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(full_colour).check(), BST_CHECKED);
        in.click(all_black);
        EXPECT_EQ(in.control(monochrome).check(), BST_CHECKED);
        EXPECT_FALSE(in.control(full_colour).enabled());
        // The click already changes the dialog's own value, before OK writes anything to the
        // configuration.
        EXPECT_EQ(dialog.m_gray_sw.value, 1);
        // Unchecking only makes full colour available again. It does not bring back the earlier
        // choice, so GraySW ends as 1, not the 0 it started with.
        in.click(all_black);
        EXPECT_TRUE(in.control(full_colour).enabled());
        EXPECT_EQ(in.control(monochrome).check(), BST_CHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"GraySW"), 1);
}

// The stored 5 is not kept: the dialog shows portrait and OK writes 0 in its place.
TEST_F(Finishing_Dialog, AStoredDirectionOtherThanLandscapeIsShownAndWrittenAsPortrait) {
    declare(u"DirectPriSW", 5L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(fin::portrait_first).check(), BST_CHECKED);
        EXPECT_EQ(in.control(fin::landscape_first).check(), BST_UNCHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"DirectPriSW"), 0);
}

// P4 is the only change from the fixture's media. The direction radios are disabled and landscape
// is shown unchecked, but DirectPriSW keeps its 1, so a closed group does not overwrite the stored
// direction.
TEST_F(Finishing_Dialog, ASourceThatIsNoRollClosesDirectionPositionAndMargins) {
    media(u"UserDefined_600x2000", u"P4");
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {fin::direction_group, fin::landscape_first, fin::portrait_first, position_left,
                        position_centre, position_group, margin_top, margin_right})
            EXPECT_FALSE(in.control(id).enabled()) << id;
        EXPECT_EQ(in.control(fin::landscape_first).check(), BST_UNCHECKED);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"DirectPriSW"), 1);
}

// The size name starts with User- instead of UserDefined_, so the margins stay closed, while the
// source P0 still counts as a roll and leaves the direction open.
TEST_F(Finishing_Dialog, AUserDashSizeIsNotNonStandardHere) {
    media(u"User-600x2000", u"P0");
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(in.control(margin_top).enabled());
        EXPECT_TRUE(in.control(fin::landscape_first).enabled());  // the direction needs the roll only
        EXPECT_TRUE(in.control(position_left).visible());         // three positions, no relabelling
        EXPECT_EQ(in.control(position_centre).text(), u"中央(&C)");
    });
}

// Declaring the flags as 0 keeps the capabilities in place but turns the offers off. The controls
// are then invisible, not just disabled, and their stored values must outlive OK.
TEST_F(Finishing_Dialog, GroupsTheModelDoesNotOfferAreHidden) {
    for (const char16_t* key : {u"CanDoPunch", u"CanDoFolderStamp", u"CanDoDirectPriSW"}) declare(key, 0L);
    run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {fin::finishing_group, fin::folder_stamp, fin::direction_group, fin::landscape_first,
                        fin::portrait_first})
            EXPECT_FALSE(in.control(id).visible()) << id;
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"Punch"), 4);  // carried through unchanged
    EXPECT_EQ(value(u"Edgefold"), 6);
}

// One text typed into the user code, the text the edit and the configuration hold afterwards, and
// whether leaving the edit brings up the error message.
struct Code_Case {
    const char16_t* typed;
    const char16_t* kept;
    bool message;
};

class UserCode : public Finishing_Dialog, public testing::WithParamInterface<Code_Case> {};

TEST_P(UserCode, IsCheckedWhenTheEditLosesTheFocus) {
    Code_Case c = GetParam();
    run(dialog, [&](Dialog_Input& in) {
        in.type(user_code, c.typed);
        in.tab();
        EXPECT_EQ(in.control(user_code).text(), c.kept);
        // After an error the focus returns to the edit; otherwise the tab moves on to OK.
        EXPECT_EQ(in.focus_id(), c.message ? user_code : IDOK);
        // The edit now holds an accepted text, either the code or the empty string left by the
        // error, so OK brings no second message.
        in.click(IDOK);
    });
    ASSERT_EQ(boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(boxes()[0].text, u"ﾕｰｻﾞｰｺｰﾄﾞが無効です。\n8文字以内の半角数字で入力してください。");
        EXPECT_EQ(boxes()[0].caption, u"ﾕｰｻﾞｰｺｰﾄﾞ 設定ｴﾗｰ");
        EXPECT_EQ(boxes()[0].type, MB_OK);
    }
    EXPECT_EQ(text(u"UserCode"), c.kept);
}

// Nine digits are cut to the first eight without a message, and an empty code is valid. A letter,
// full-width digits or a space make the whole code invalid, so 12a4 is emptied and not shortened
// to 12.
INSTANTIATE_TEST_SUITE_P(Codes, UserCode,
                         testing::Values(Code_Case{u"12345678", u"12345678", false}, Code_Case{u"", u"", false},
                                         Code_Case{u"123456789", u"12345678", false},
                                         Code_Case{u"12a4", u"", true}, Code_Case{u"１２", u"", true},
                                         Code_Case{u"12 4", u"", true}));

// The same kind of bad code as in the cases above, but here OK does the check itself: it stores an
// empty code, shows no message and still ends the dialog.
TEST_F(Finishing_Dialog, OkEmptiesAnInvalidUserCodeSilently) {
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        in.type(user_code, u"9x");
        in.enter();  // Enter in the edit: no focus loss before OK
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(text(u"UserCode"), u"");
}

TEST_F(Finishing_Dialog, WithoutUserCodesTheCodeIsCheckedButNotWritten) {
    declare(u"CanDoUserCode", 0L);
    const HT_Custom_Data* before = data_object(u"UserCode");
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(user_code).text(), u"1234");
        EXPECT_TRUE(in.control(user_code).enabled());
        // The letter brings up the one message expected below. The 777 that follows is valid, so a
        // missing write cannot be put down to a bad code.
        in.type(user_code, u"a");
        in.tab();
        in.type(user_code, u"777");
        in.click(IDOK);
    });
    EXPECT_EQ(boxes().size(), 1u);
    // Comparing the objects instead of the texts also catches a write that stores the same text
    // again.
    EXPECT_EQ(data_object(u"UserCode"), before);
}

TEST_F(Finishing_Dialog, MarginsAreCheckedAtOkHereToo) {
    declare(u"YohakuBottom", 999L);
    run(dialog, [&](Dialog_Input& in) {
        // The first OK finds 999 above the limit of 200, shows the message and keeps the dialog
        // open with the margin brought down to 200. The second OK then passes, which is why there
        // is one message and 200 is stored.
        in.click(IDOK);
        EXPECT_FALSE(in.ended());
        in.click(IDOK);
    });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, u"下端余白 設定ｴﾗｰ");
    EXPECT_EQ(value(u"YohakuBottom"), 200);
}

}  // namespace
