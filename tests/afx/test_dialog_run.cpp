// Running a dialog: where its template comes from, how it ends, the focus and the keys.
#include <gtest/gtest.h>

#include "afx/module_state.h"
#include "afx/window.h"
#include "headless_run.h"
#include "test_dialog.h"

using afx::Dialog_Input;
using namespace test_ids;

// Enter and OK give IDOK, the ways of cancelling give IDCANCEL. A script that does nothing also
// gives IDCANCEL, so a headless run ends even when no one closes the dialog.
TEST(DialogRun, EndsWithWhatTheUserChose) {
    struct Case {
        const char* name;
        void (*act)(Dialog_Input&);
        INT_PTR result;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"Enter", [](Dialog_Input& in) { in.enter(); }, IDOK},
        {"OK", [](Dialog_Input& in) { in.click(IDOK); }, IDOK},
        {"Escape", [](Dialog_Input& in) { in.escape(); }, IDCANCEL},
        {"close box", [](Dialog_Input& in) { in.close(); }, IDCANCEL},
        {"Cancel", [](Dialog_Input& in) { in.click(IDCANCEL); }, IDCANCEL},
        {"nothing", [](Dialog_Input&) {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        Headless_Run h;
        Test_Dialog dialog;
        EXPECT_EQ(h.run(dialog, c.act), c.result) << c.name;
        // The window is gone once DoModal returns, and the object must not keep its handle.
        EXPECT_EQ(dialog.m_hWnd, nullptr) << c.name;
    }
}

// With the focus on Apply, Enter must reach its handler and not OK, which would have ended the
// dialog.
TEST(DialogRun, EnterPressesAFocusedPushButtonInsteadOfTheDefault) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        in.focus(apply);
        in.enter();
        EXPECT_FALSE(in.ended());
    });
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit left focus", "base apply"}));
}

TEST(DialogRun, WithoutItsTemplateOrAWindowSystemNoDialogOpens) {
    {
        Headless_Run h;
        // The test program has no template with this id, so DoModal answers -1 and the null script
        // is never needed.
        Test_Dialog dialog(missing_dialog);
        EXPECT_EQ(h.run(dialog, nullptr), -1);
    }
    // The block above has ended the scope of its window system. The template exists this time, but
    // there is nothing to open the dialog on.
    Test_Dialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
}

// Runs the same dialog twice, first with another module's resources current and then with the
// program's own, where the template is.
TEST(DialogRun, TemplatesComeFromTheCurrentModulesResources) {
    HMODULE resources = LoadLibraryW(u"" RESOURCE_MODULE);
    ASSERT_NE(resources, nullptr);
    AFX_MODULE_STATE other{resources, resources};
    Headless_Run h;
    {
        // The state lasts until the end of the enclosing block, which is why this part has braces
        // of its own.
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetResourceHandle(), resources);
        Test_Dialog dialog;
        EXPECT_EQ(h.run(dialog, nullptr), -1);  // that module has strings but no dialogs
    }
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    Test_Dialog dialog;
    // IDCANCEL instead of -1 shows that the dialog did open this time and was then closed for want
    // of input.
    EXPECT_EQ(h.run(dialog, nullptr), IDCANCEL);
    // The library is released last, after the module state that refers to it has gone out of use.
    FreeLibrary(resources);
}

// The disabled list and the hidden Cancel are passed over. The radio buttons are too, having no
// WS_TABSTOP, so the tab after the check box lands on the second edit.
TEST(DialogRun, OpensWithTheFocusOnTheFirstTabStopAndTabsInTemplateOrder) {
    Headless_Run h;
    Test_Dialog dialog;
    std::vector<UINT> order;
    h.run(dialog, [&](Dialog_Input& in) {
        dialog.GetDlgItem(list)->EnableWindow(FALSE);
        dialog.GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
        order.push_back(in.focus_id());
        // Five tabs visit check, second_edit, OK and Apply and then wrap round to the edit; the
        // backward tab after them wraps the other way, to Apply.
        for (int i = 0; i < 5; ++i) {
            in.tab();
            order.push_back(in.focus_id());
        }
        in.tab(true);
        order.push_back(in.focus_id());
    });
    EXPECT_EQ(order, (std::vector<UINT>{edit, check, second_edit, IDOK, apply, edit, apply}));
}

// The focus leaves the edit by a click and the second edit by a tab, and both ways must notify.
// The click's own event comes after the loss of focus it causes.
TEST(DialogRun, AnEditLosingTheFocusTellsItsDialog) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        in.click(check);       // the edit had the focus
        in.focus(second_edit);
        in.tab();              // from the second edit to OK
    });
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit left focus", "check 1", "second edit left focus"}));
}

// Apply and Check separate the two cases: a missing entry is looked up in the base, while an entry
// of the class hides the base's "base check".
TEST(DialogRun, ANotificationTheClassDoesNotTakeGoesToItsBase) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) {
        in.click(apply);  // only the base class maps it
        in.click(check);  // both map it: the class's own handler wins
    });
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit left focus", "base apply", "check 1"}));
}

// Asking for help does not move the focus, so "help" stands alone without "edit left focus".
TEST(DialogRun, HelpNamesTheControlUnderIt) {
    Headless_Run h;
    Test_Dialog dialog;
    h.run(dialog, [&](Dialog_Input& in) { in.context_help(check); });
    EXPECT_EQ(dialog.m_help.iCtrlId, static_cast<int>(check));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"help"}));
}

// A mnemonic works in either case of the letter. The second X moves on from radio_x to radio_y,
// because both claim the letter.
TEST(DialogRun, MnemonicsPressButtonsFocusPastLabelsAndTakeTurnsWhenShared) {
    Headless_Run h;
    Test_Dialog dialog;
    std::vector<UINT> focus;
    h.run(dialog, [&](Dialog_Input& in) {
        in.focus(second_edit);
        in.mnemonic(u'n');  // the label: the edit after it
        focus.push_back(in.focus_id());
        in.mnemonic(u'a');  // a push button: pressed
        in.mnemonic(u'x');  // two radios share X: the focus moves, nothing is pressed
        focus.push_back(in.focus_id());
        in.mnemonic(u'X');
        focus.push_back(in.focus_id());
        EXPECT_EQ(in.control(radio_x).check(), BST_UNCHECKED);
    });
    EXPECT_EQ(focus, (std::vector<UINT>{edit, radio_x, radio_y}));
    // The edit appears twice: it first loses the focus to the second edit, gets it back through N
    // and loses it again when A presses Apply.
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"edit left focus", "second edit left focus", "edit left focus", "base apply"}));
}

// Sets up its own window system instead of a Headless_Run, because it needs a frame and a position
// with known numbers. The client area starts at 200 + 4 and 50 + 30, so at (204, 80) on the
// screen.
TEST(DialogRun, RectanglesConvertBetweenTheScreenAndTheClientArea) {
    afx::Dialog_Metrics metrics;
    metrics.frame = RECT{4, 30, 4, 4};
    afx::Headless_Window_System system(metrics, POINT{200, 50});
    afx::Window_System_Scope scope(system);
    Test_Dialog dialog;
    system.set_script([&](Dialog_Input&) {
        CRect window, item;
        dialog.GetWindowRect(&window);
        // At 6 by 12 pixel base units, 150 units across are 150 * 6 / 4 = 225 pixels and 120 down
        // are 120 * 12 / 8 = 180.
        EXPECT_EQ(window, CRect(200, 50, 200 + 4 + 225 + 4, 50 + 30 + 180 + 4));  // 150 x 120 units
        dialog.GetDlgItem(check)->GetWindowRect(&item);
        EXPECT_EQ(item.left, 200 + 4 + 8);
        dialog.ScreenToClient(&item);
        // The check box lies at 5, 25 with a size of 50 by 10 units: 7.5 and 37.5 pixels round up
        // to 8 and 38, and 75 by 15 pixels are added.
        EXPECT_EQ(item, CRect(8, 38, 83, 53));
        item.OffsetRect(-3, 0);
        // MoveWindow takes client coordinates of the parent, so the rectangle has to be converted
        // first. The left edge of 5 then shows up on the screen as 209.
        dialog.GetDlgItem(check)->MoveWindow(&item);
        CRect moved;
        dialog.GetDlgItem(check)->GetWindowRect(&moved);
        EXPECT_EQ(moved.left, 200 + 4 + 5);
    });
    dialog.DoModal();
}
