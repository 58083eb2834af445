// Automatic check boxes and radio buttons, drop-down lists and up-down controls.
#include <gtest/gtest.h>

#include "afx/window.h"
#include "headless_run.h"
#include "test_dialog.h"

using afx::Dialog_Input;
using namespace test_ids;

// The handler reads the box's state when the notification arrives, so "check 1" after the first
// click shows that the toggle came before the call.
TEST(Buttons, AnAutomaticCheckBoxTogglesBeforeItsDialogHearsOfIt) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        in.click(check);
        in.click(check);
    });
    // The edit had the focus when the dialog opened.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit left focus", "check 1", "check 0"}));
}

// The click on radio_y sets a mark in the second group first; the click on radio_b in the first
// group must then leave it alone.
TEST(Buttons, AnAutomaticRadioUnchecksTheOthersOfItsGroupOnly) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        in.click(radio_y);
        in.click(radio_b);
        EXPECT_EQ(in.control(radio_a).check(), BST_UNCHECKED);
        EXPECT_EQ(in.control(radio_b).check(), BST_CHECKED);
        EXPECT_EQ(in.control(radio_y).check(), BST_CHECKED);
    });
}

// The check box is disabled and the Apply button hidden before the input, so the clicks and the
// mnemonic C must all come to nothing.
TEST(Buttons, DisabledOrHiddenControlsIgnoreTheUser) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        dialog.GetDlgItem(check)->EnableWindow(FALSE);
        dialog.GetDlgItem(apply)->ShowWindow(SW_HIDE);
        in.click(check);
        in.click(apply);
        in.mnemonic(u'c');
        EXPECT_EQ(in.control(check).check(), BST_UNCHECKED);
    });
    // Not even "edit left focus" is recorded: a click that is ignored does not move the focus
    // either.
    EXPECT_TRUE(dialog.events.empty());
}

// Inserting b and then a, both at 0, puts a in front; -1 appends c at the end.
TEST(Lists, EntriesGoWhereTheyAreInsertedAndAnIndexBeyondTheListSelectsNothing) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        auto& combo = dynamic_cast<CComboBox&>(*dialog.GetDlgItem(list));
        combo.InsertString(0, u"b");
        combo.InsertString(0, u"a");
        combo.InsertString(-1, u"c");
        EXPECT_EQ(in.control(list).items(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
        EXPECT_EQ(combo.SetCurSel(1), 1);
        // With three entries the last index is 2. Asking for 3 answers CB_ERR and also clears the
        // selection of entry 1 made just before.
        EXPECT_EQ(combo.SetCurSel(3), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), -1);
        in.select(list, 2);
        EXPECT_EQ(combo.GetCurSel(), 2);
    });
    // The calls of SetCurSel leave no event; the one "list" entry comes from the user's selection
    // of index 2.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit left focus", "list 2"}));
}

// The template gives the edit 40 units at x 40, which at 6 pixels per 4 units is 60 pixels from x
// 60 to 120. Taking 14 from its right end leaves 106.
TEST(UpDown, SitsAtItsBuddysRightEdgeOnce) {
    Headless_Run h;  // 6 by 12 pixel base units
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        // The edit spans 60 to 120 pixels; the up-down (14 pixels wide) takes its right end.
        EXPECT_EQ(CRect(in.control(edit).rect()), CRect(60, 6, 106, 27));
        EXPECT_EQ(CRect(in.control(spin).rect()), CRect(106, 6, 120, 27));
        // Naming the same buddy again must not narrow the edit a second time, which would end it
        // at 92.
        dialog.m_spin.SetBuddy(dialog.GetDlgItem(edit));
        EXPECT_EQ(CRect(in.control(edit).rect()), CRect(60, 6, 106, 27));
        EXPECT_EQ(dialog.m_spin.GetBuddy(), dialog.GetDlgItem(edit));
    });
}

// The events hold the position before the step and the change: 5 and +1 lead to 6, then the typed
// 50 and -1 lead to 49.
TEST(UpDown, AStepWritesTheNewPositionIntoTheBuddyAsAWholeNumber) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        dialog.m_spin.SetRange(0, 200);
        dialog.m_spin.SetPos(5);
        in.step(spin, +1);
        EXPECT_EQ(in.control(edit).text(), u"6");
        in.type(edit, u"50");  // the step starts from what the buddy shows
        in.step(spin, -1);
        EXPECT_EQ(in.control(edit).text(), u"49");
        EXPECT_EQ(dialog.m_spin.GetPos(), 49);
    });
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"step 5 1", "step 50 -1"}));
}

// At 200 a step up has nowhere to go. The step down to 199 is within the range, so what stops that
// one is the dialog's answer of 1.
TEST(UpDown, StopsAtTheEndOfItsRangeAndWhenItsDialogRefusesTheStep) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        dialog.m_spin.SetRange(0, 200);
        dialog.m_spin.SetPos(200);
        dialog.SetDlgItemText(edit, u"200");
        in.step(spin, +1);
        EXPECT_EQ(dialog.m_spin.GetPos(), 200);
        dialog.m_step_answer = 1;
        in.step(spin, -1);
        EXPECT_EQ(dialog.m_spin.GetPos(), 200);
        EXPECT_EQ(in.control(edit).text(), u"200");
    });
    // The step beyond the end is dropped before the dialog is asked, so just the refused step is
    // recorded.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"step 200 -1"}));
}
