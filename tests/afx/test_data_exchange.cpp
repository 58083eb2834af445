// Data exchange: text with its length limit and the framework's message, the radio index.
#include <gtest/gtest.h>

#include "headless_run.h"
#include "test_dialog.h"

using afx::Dialog_Input;
using namespace test_ids;

// Opening the dialog runs an exchange towards the controls, which is how "ab" reaches the edit.
// Typing afterwards changes the control alone until UpdateData(TRUE) reads it back.
TEST(DataExchange, TextGoesToTheEditAndBackFromIt) {
    Headless_Run h;
    Test_Dialog dialog;
    dialog.m_text = u"ab";
    h.run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(edit).text(), u"ab");
        in.type(edit, u"xy");
        EXPECT_EQ(dialog.m_text, u"ab");  // the member changes only by an exchange
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_text, u"xy");
    });
}

// The limit of 3 comes from DDV_MaxChars in the dialog's exchange. It binds typed input, so 12345
// is cut to 123, while the four characters set by the program stay whole.
TEST(DataExchange, TheLimitStopsTypingButNotTheProgram) {
    Headless_Run h;
    Test_Dialog dialog;
    dialog.m_text = u"1000";
    h.run(dialog, [&](Dialog_Input& in) {
        EXPECT_EQ(in.control(edit).text(), u"1000");  // shown as the program set it
        in.type(edit, u"12345");
        EXPECT_EQ(in.control(edit).text(), u"123");
    });
}

// The member starts with four characters, one more than the limit of 3, because typing could not
// produce an entry that is too long.
TEST(DataExchange, AnOverLongEntryFailsWithTheFrameworksMessageAndTakesTheFocus) {
    Headless_Run h;
    Test_Dialog dialog;
    dialog.m_text = u"1000";
    dialog.m_radio = 1;
    h.run(dialog, [&](Dialog_Input& in) {
        // This makes the group's index 2 while m_radio is still 1, so an exchange that ran on past
        // the text would be seen in the member.
        in.click(radio_c);
        // The focus has to be somewhere else first, or its return to the edit would prove nothing.
        in.focus(second_edit);
        h.system.clear_records();
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        ASSERT_EQ(h.system.message_boxes().size(), 1u);
        const auto& box = h.system.message_boxes()[0];
        EXPECT_EQ(box.text, afx_too_long_message(3));
        EXPECT_EQ(box.owner, dialog.m_hWnd);
        EXPECT_EQ(box.type, MB_ICONEXCLAMATION);
        EXPECT_EQ(in.focus_id(), edit);
        EXPECT_EQ(dialog.m_radio, 1);  // the exchange ended at the failing entry
    });
}

// OK exchanges the data before it closes. The first Enter fails on "1000" and leaves the dialog
// open; the second passes with "10" and ends it.
TEST(DataExchange, OkStaysOpenWhileAnEntryIsTooLong) {
    Headless_Run h;
    Test_Dialog dialog;
    dialog.m_text = u"1000";
    INT_PTR result = h.run(dialog, [&](Dialog_Input& in) {
        in.enter();
        EXPECT_FALSE(in.ended());
        in.type(edit, u"10");
        in.enter();
        EXPECT_TRUE(in.ended());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_text, u"10");
}

// An index for the first radio group and the states its three buttons should then show, 1 for
// checked.
struct Radio_Case {
    int index;
    int checked_a, checked_b, checked_c;
};

class RadioIndex : public testing::TestWithParam<Radio_Case> {};

TEST_P(RadioIndex, ChecksTheRadioOfTheIndexInItsGroupOnly) {
    Radio_Case c = GetParam();
    Headless_Run h;
    Test_Dialog dialog;
    dialog.m_radio = c.index;
    h.run(dialog, [&](Dialog_Input& in) {
        // Checks a button of the second group, so that a wrong reset reaching beyond the first
        // group would show.
        in.click(radio_x);
        dialog.UpdateData(FALSE);
        EXPECT_EQ(in.control(radio_a).check(), c.checked_a);
        EXPECT_EQ(in.control(radio_b).check(), c.checked_b);
        EXPECT_EQ(in.control(radio_c).check(), c.checked_c);
        EXPECT_EQ(in.control(radio_x).check(), BST_CHECKED);  // another group is left alone
        dialog.UpdateData(TRUE);
        // An index from 0 to 2 comes back unchanged. For 3 and -1 no button is checked, and
        // reading such a group gives -1.
        EXPECT_EQ(dialog.m_radio, c.index >= 0 && c.index < 3 ? c.index : -1);
    });
}

// Index 3 is the nearest one past the group: counting on from radio_a it would land on radio_x,
// which starts a new group and must not be taken for a fourth button.
INSTANTIATE_TEST_SUITE_P(Indexes, RadioIndex,
                         testing::Values(Radio_Case{0, 1, 0, 0}, Radio_Case{2, 0, 0, 1}, Radio_Case{3, 0, 0, 0},
                                         Radio_Case{-1, 0, 0, 0}));
