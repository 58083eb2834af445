// The general dialog (101): margins, the position group, the lists, the check boxes, OK and Cancel.
#include "general_dialog_fixture.h"
#include "jobticket/model_option_tables.h"
#include "ui/control_ids.h"

using afx::Dialog_Input;
using namespace ui::ids;

namespace {

// One margin entry: the text typed, the text and value expected once the focus has moved on, and
// whether a message box is expected.
struct Margin_Case {
    const char16_t* typed;
    const char16_t* shown;
    long value;
    bool message;
};

class MarginText : public General_Dialog, public testing::WithParamInterface<Margin_Case> {};

// The check runs when the focus moves to the bottom margin, before OK is clicked. By then the
// edit's text and the dialog's member must both hold the corrected value, so the test looks at
// them while the dialog is still open.
TEST_P(MarginText, IsCheckedWhenTheEditLosesTheFocus) {
    Margin_Case c = GetParam();
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        in.type(margin_top, c.typed);
        in.focus(margin_bottom);
        EXPECT_EQ(in.control(margin_top).text(), c.shown);
        EXPECT_EQ(dialog.margin(ui::Margin_Dialog::top).value, c.value);
        // A rejected entry pulls the focus back to its own edit; an accepted one lets the focus
        // move on.
        EXPECT_EQ(in.focus_id(), c.message ? margin_top : margin_bottom);
        // The text is already corrected here, so OK must succeed without a second message. The
        // exact box count after the run depends on that.
        in.click(IDOK);
    });
    ASSERT_EQ(boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(boxes()[0].text, range_message);
        EXPECT_EQ(boxes()[0].caption, u"上端余白 設定ｴﾗｰ");
        EXPECT_EQ(boxes()[0].type, MB_OK);
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(value(u"YohakuTop"), c.value);
}

// The range is 0 to 200, and a value outside it is set to the nearer end: 201 gives 200, -5 gives
// 0. Text giving 0 passes only when it is exactly "0", so "00", "abc" and the empty text all bring
// the message. Leading digits are enough: "12a" counts as 12 and stays in the edit as typed.
INSTANTIATE_TEST_SUITE_P(Texts, MarginText,
                         testing::Values(Margin_Case{u"0", u"0", 0, false}, Margin_Case{u"", u"0", 0, true},
                                         Margin_Case{u"00", u"0", 0, true}, Margin_Case{u"abc", u"0", 0, true},
                                         Margin_Case{u"201", u"200", 200, true}, Margin_Case{u"-5", u"0", 0, true},
                                         Margin_Case{u"12a", u"12a", 12, false}, Margin_Case{u"200", u"200", 200, false}));

TEST_F(General_Dialog, TheMarginMessageIsOwnedByTheDialog) {
    HWND shown = nullptr;
    run(dialog, [&](Dialog_Input& in) {
        // The window handle is taken while the dialog runs, for comparison with the message's
        // owner after the run.
        shown = dialog.m_hWnd;
        in.type(margin_right, u"abc");
        // Leaving by Tab has to trigger the same check as a direct change of focus.
        in.tab();
    });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].owner, shown);
    EXPECT_EQ(boxes()[0].caption, u"右端余白 設定ｴﾗｰ");
}

// OK checks the margins even if their edits never had the focus. Both stored values are out of
// range, and one click corrects both, 500 to 200 and -7 to 0, with one message for each in top,
// bottom order.
TEST_F(General_Dialog, TwoInvalidMarginsAtOkGiveTwoMessagesAndWriteNothing) {
    declare(u"YohakuTop", 500L);
    declare(u"YohakuBottom", -7L);
    // The snapshot is taken after the two declarations, so it holds the invalid values. Comparing
    // with it shows that the corrections stay in the dialog and do not reach the configuration.
    auto before = items();
    run(dialog, [&](Dialog_Input& in) {
        in.click(IDOK);
        // A failed check keeps the dialog open even though the texts are now valid; a further OK
        // would be needed to write them.
        EXPECT_FALSE(in.ended());
        EXPECT_EQ(in.control(margin_top).text(), u"200");
        EXPECT_EQ(in.control(margin_bottom).text(), u"0");
        // The focus ends on the last margin that failed, not the first.
        EXPECT_EQ(in.focus_id(), margin_bottom);
        EXPECT_EQ(items(), before);
        in.click(IDCANCEL);
    });
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].caption, u"上端余白 設定ｴﾗｰ");
    EXPECT_EQ(boxes()[1].caption, u"下端余白 設定ｴﾗｰ");
    EXPECT_EQ(items(), before);
}

// Compares the whole configuration after OK, so a missing key, an extra key or a wrong value fails
// the test.
TEST_F(General_Dialog, OkWritesEverySettingItHandlesAndAnUndeclaredFlagAsItsDefault) {
    undeclare(u"CanDoRed");
    stored(u"CanDoRed", 1L);  // in the configuration, but the model does not declare it
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        // This click sets Fill_Mode to 1 and leaves Line_Mode at 0, as the expected values show.
        in.click(all_black);
        in.click(mirror);
        in.select(tray_list, 3);
        in.select(emulation_list, 0);
        // The right position is stored as PlotPos 2.
        in.click(position_right);
        in.type(margin_left, u"7");
        // Enter has to act as OK, with the focus still in the margin edit just typed into.
        in.enter();
    });
    EXPECT_EQ(result, IDOK);
    // CanDoRed is expected as 0 although 1 was stored: the undeclared flag was read as its
    // default, and OK writes that default over the stored number.
    std::map<std::u16string, Value> expected{
        {u"Device_ID", 0L},    {u"CanDoOutTray", 1L}, {u"OutTrayMode", 3L},  {u"CanDoEndEmu", 1L},
        {u"EndEmuMode", 0L},   {u"Fill_Mode", 1L},    {u"Line_Mode", 0L},    {u"Mirror", 1L},
        {u"Stamp", 1L},        {u"CanDoYohaku", 1L},  {u"YohakuTop", 10L},   {u"YohakuBottom", 20L},
        {u"CanDoYohaku2", 1L}, {u"YohakuLeft", 7L},   {u"YohakuRight", 40L}, {u"CanDoOrb", 0L},
        {u"CanDoRed", 0L},     {u"CanDoPenRed", 0L},  {u"PenRed", 0L},       {u"ImageRed", 0L},
        {u"CanDoPlotPos", 1L}, {u"PlotPos", 2L}};
    EXPECT_EQ(items(), expected);
}

TEST_F(General_Dialog, OkRewritesEvenTheSettingsNobodyTouched) {
    // A write puts a new data object under the key. Comparing addresses therefore shows that a
    // write took place even when the number stays the same, which comparing values could not show.
    const HT_Custom_Data* before = data_object(u"CanDoOrb");
    run(dialog, [&](Dialog_Input& in) { in.click(IDOK); });
    EXPECT_NE(data_object(u"CanDoOrb"), before);
    EXPECT_EQ(value(u"CanDoOrb"), 0);
}

// Changes a check box, a list, a radio, an edit and an up-down, so that each kind of control has
// something to lose on Cancel.
TEST_F(General_Dialog, CancelAfterChangesLeavesTheConfigurationAsItWas) {
    auto before = items();
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (auto leave : {+[](Dialog_Input& in) { in.click(IDCANCEL); }, +[](Dialog_Input& in) { in.escape(); },
                       +[](Dialog_Input& in) { in.close(); }}) {
        // Each way of leaving gets its own dialog on the same definition, so no round starts with
        // the changes of the one before.
        CDlgCustomSettings d(definition, nullptr);
        INT_PTR result = run(d, [&](Dialog_Input& in) {
            in.click(all_black);
            in.click(stamp);
            in.select(tray_list, 2);
            in.click(position_right);
            in.type(margin_top, u"55");
            in.step(spin_bottom, 1);
            leave(in);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(items(), before);
    }
}

// The help button opens the topic, while context help on a control is swallowed: two requests are
// made, but only one is recorded.
TEST_F(General_Dialog, HelpOpensTheHelpTopicAndLeavesTheDialogAsItWas) {
    auto before = items();
    run(dialog, [&](Dialog_Input& in) {
        in.click(help);
        in.context_help(margin_top);
        EXPECT_FALSE(in.ended());
        EXPECT_EQ(in.control(margin_top).text(), u"10");
    });
    ASSERT_EQ(windows.help_requests().size(), 1u);
    EXPECT_EQ(windows.help_requests()[0].file, u"vezeda8.zod");
    EXPECT_EQ(windows.help_requests()[0].topic, u"カスタム・プロパテイ設定");
    EXPECT_EQ(windows.help_requests()[0].command, 0);
    EXPECT_EQ(items(), before);
}

// Steps start from the number in the edit: 10 becomes 11, then 12. The text changes at once, and
// OK then writes what the edit shows.
TEST_F(General_Dialog, AnUpDownStepWritesTheMarginIntoItsEdit) {
    run(dialog, [&](Dialog_Input& in) {
        in.step(spin_top, +1);
        in.step(spin_top, +1);
        EXPECT_EQ(in.control(margin_top).text(), u"12");
        // The upper end is typed in first, so that a single step would pass it.
        in.type(margin_bottom, u"200");
        in.step(spin_bottom, +1);  // the range ends at 200
        EXPECT_EQ(in.control(margin_bottom).text(), u"200");
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"YohakuTop"), 12);
    EXPECT_EQ(value(u"YohakuBottom"), 200);
}

// Three stored values, the check states they should give, and the line mode expected after OK.
struct Check_Case {
    long fill_mode, line_mode, mirror;
    int all_black_checked, mirror_checked;
    long line_mode_after;
};

class CheckBoxes : public General_Dialog, public testing::WithParamInterface<Check_Case> {};

// Nothing is clicked but OK, so a changed value comes from opening the dialog alone. That happens
// to the line mode, which takes over a fill mode of 0 or 1.
TEST_P(CheckBoxes, ShowZeroAndOneAndKeepOtherValues) {
    Check_Case c = GetParam();
    declare(u"Fill_Mode", c.fill_mode);
    declare(u"Line_Mode", c.line_mode);
    declare(u"Mirror", c.mirror);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(all_black).check(), c.all_black_checked);
        EXPECT_EQ(in.control(mirror).check(), c.mirror_checked);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"Fill_Mode"), c.fill_mode);
    EXPECT_EQ(value(u"Line_Mode"), c.line_mode_after);
    EXPECT_EQ(value(u"Mirror"), c.mirror);
}

// With fill mode 0 or 1 the stored line mode 5 is replaced by that number. With 2 it stays 5, and
// the fill mode 2 and the mirror 7 leave their boxes clear but are written back unchanged.
INSTANTIATE_TEST_SUITE_P(Values, CheckBoxes,
                         testing::Values(Check_Case{0, 5, 0, 0, 0, 0}, Check_Case{1, 5, 1, 1, 1, 1},
                                         Check_Case{2, 5, 7, 0, 0, 5}));

// The line mode is matched to the fill mode when the settings are shown, not on a click, so after
// this click the two differ.
TEST_F(General_Dialog, TheAllBlackBoxChangesFillModeButNotLineMode) {
    run(dialog, [&](Dialog_Input& in) {
        in.click(all_black);
        in.click(IDOK);
    });
    EXPECT_EQ(value(u"Fill_Mode"), 1);
    EXPECT_EQ(value(u"Line_Mode"), 0);
}

// The gate is CanDoOutTray. The name is printed with a failed check to tell the cases apart.
struct Gate_Case {
    const char* name;
    bool declared;
    long can_do;
    bool enabled;
    bool written;
};

class TrayGate : public General_Dialog, public testing::WithParamInterface<Gate_Case> {};

// A gate declared as 0 and a gate not declared both leave the list empty and the mode unwritten,
// but only the first disables the list.
TEST_P(TrayGate, DecidesWhetherTheListIsFilledAndTheModeWritten) {
    Gate_Case c = GetParam();
    if (c.declared) declare(u"CanDoOutTray", c.can_do);
    else undeclare(u"CanDoOutTray");
    declare(u"OutTrayMode", 3L);
    // The address before the run tells a write of 3 from no write at all, since the number is 3
    // either way.
    const HT_Custom_Data* before = data_object(u"OutTrayMode");
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(tray_list).enabled(), c.enabled) << c.name;
        EXPECT_EQ(in.control(tray_list).items().empty(), c.can_do == 0) << c.name;
        // A declared gate has the mode read even when it is 0. An undeclared gate ends the reading
        // earlier, so the member stays 0.
        EXPECT_EQ(dialog.m_common.out_tray_mode.value, c.declared ? 3 : 0) << c.name;
        in.click(IDOK);
    });
    EXPECT_EQ(data_object(u"OutTrayMode") != before, c.written) << c.name;
    // In the undeclared case the member is 0 while 3 is stored. Writing the mode regardless of the
    // gate would lose the 3.
    EXPECT_EQ(value(u"OutTrayMode"), 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Gates, TrayGate,
                         testing::Values(Gate_Case{"declared 0", true, 0, false, false},
                                         Gate_Case{"not declared", false, 0, true, false},
                                         Gate_Case{"declared 1", true, 1, true, true}));

TEST_F(General_Dialog, TheListsShowTheModelsRowsAndAModeBeyondTheRowSelectsNothing) {
    for (long model = 0; model < 15; ++model) {
        jobticket::Option_Row trays = jobticket::output_tray_row(model), emulations = jobticket::end_emulation_row(model);
        declare(u"Device_ID", model);
        // The row's size is one past its last index, the smallest mode that has no entry. With
        // four trays, for example, the entries are 0 to 3 and the mode is 4.
        declare(u"OutTrayMode", trays.size());
        declare(u"EndEmuMode", 1L);
        CDlgCustomSettings d(definition, nullptr);
        run(d, [&](Dialog_Input& in) {
            const auto& tray_items = in.control(tray_list).items();
            // This must be an ASSERT: it leaves the lambda before the loop could index past the
            // end of a shorter list.
            ASSERT_EQ(static_cast<std::int32_t>(tray_items.size()), trays.size()) << model;
            for (std::int32_t i = 0; i < trays.size(); ++i) EXPECT_EQ(tray_items[i], trays.label(i)) << model;
            EXPECT_EQ(static_cast<std::int32_t>(in.control(emulation_list).items().size()), emulations.size());
            // No selection must not turn into a stored -1: the mode changes only when the user
            // picks an entry, so OK writes the old number back.
            EXPECT_EQ(in.control(tray_list).selection(), -1) << model;
            EXPECT_EQ(in.control(emulation_list).selection(), 1) << model;
            in.click(IDOK);
        });
        EXPECT_EQ(value(u"OutTrayMode"), trays.size()) << model;  // written back unchanged
    }
}

// The edit takes three characters and 1000 has four. Any click that exchanges data therefore fails
// on this margin, even a click on an unrelated box.
TEST_F(General_Dialog, AStoredMarginTooLongForItsEditFailsEveryExchange) {
    declare(u"YohakuTop", 1000L);
    run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(margin_top).text(), u"1000");
        in.click(mirror);
        // The failed exchange moves the focus to the edit at fault. That matters for the next
        // step, because the margin check runs when this edit loses the focus.
        EXPECT_EQ(in.focus_id(), margin_top);
        in.focus(margin_bottom);  // the margin check corrects it on the way out
        EXPECT_EQ(in.control(margin_top).text(), u"200");
        in.click(IDOK);
    });
    // The click's exchange fails first; the margin check ends the run of failures.
    ASSERT_GE(boxes().size(), 2u);
    // Only the first and last messages are fixed; the number between them is left open.
    EXPECT_EQ(boxes().front().text, afx_too_long_message(3));
    EXPECT_EQ(boxes().back().caption, u"上端余白 設定ｴﾗｰ");
    EXPECT_EQ(value(u"YohakuTop"), 200);
}

TEST_F(General_Dialog, AStoredMarginTooLongForADisabledEditIsCorrectedAtOk) {
    media(u"UserDefined_100x200", u"P3");  // not a roll of model 0: the margins are disabled
    declare(u"YohakuTop", 1000L);
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        EXPECT_FALSE(in.control(margin_top).enabled());
        // Unlike with an enabled edit, this click brings no message: the single box counted below
        // belongs to the first OK.
        in.click(mirror);
        in.click(IDOK);
        // The first OK corrects 1000 to 200 and stays open; the second finds a valid value and
        // closes.
        EXPECT_FALSE(in.ended());
        in.click(IDOK);
    });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, u"上端余白 設定ｴﾗｰ");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(value(u"YohakuTop"), 200);
}

// Hiding the left and right margins does not take them out of the check at OK. The hidden 300
// still brings a message and becomes 200, while the valid 15 passes through.
TEST_F(General_Dialog, WithoutLeftAndRightMarginsTheyAreHiddenYetCheckedAndWrittenBack) {
    declare(u"CanDoYohaku2", 0L);
    declare(u"YohakuLeft", 15L);
    declare(u"YohakuRight", 300L);
    INT_PTR result = run(dialog, [&](Dialog_Input& in) {
        for (UINT id : {margin_left, margin_right, spin_left, spin_right, label_left, label_right, unit_left, unit_right})
            EXPECT_FALSE(in.control(id).visible()) << id;
        // CanDoYohaku2 governs only the left and right pair; the top margin stays in view.
        EXPECT_TRUE(in.control(margin_top).visible());
        in.click(IDOK);
        EXPECT_FALSE(in.ended());
        in.click(IDOK);
    });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, u"右端余白 設定ｴﾗｰ");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(value(u"YohakuLeft"), 15);
    EXPECT_EQ(value(u"YohakuRight"), 200);
}

}  // namespace
