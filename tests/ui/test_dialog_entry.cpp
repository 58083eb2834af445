// The entry the plotter definition opens its dialogs through.
#include "dialog_fixture.h"
#include "afx/window.h"
#include "ui/control_ids.h"
#include "ui/custom_settings_dialogs.h"

using afx::Dialog_Input;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Dialog_Entry : public Dialog_Fixture {};

TEST_F(Dialog_Entry, OpensTheDialogOfTheTemplateAndAnswersWhetherTheUserConfirmed) {
    declare(u"Mirror", 0L);
    // Each template is opened twice with the same click on mirror: Cancel must return false and
    // leave Mirror at 0, OK must return true and write 1. The id seen inside the script proves
    // that the right template was opened.
    for (UINT id : {ui::IDD_GENERAL, ui::IDD_RED_BLACK, ui::IDD_FINISHING, ui::IDD_COLOUR}) {
        UINT shown = 0;
        windows.set_script([&](Dialog_Input& in) {
            shown = in.dialog().source().id;
            in.click(ui::ids::mirror);
            in.click(IDCANCEL);
        });
        EXPECT_FALSE(trv8_run_custom_settings_dialog(id, *definition, nullptr));
        EXPECT_EQ(shown, id);
        EXPECT_EQ(value(u"Mirror"), 0);
        windows.set_script([&](Dialog_Input& in) {
            in.click(ui::ids::mirror);
            in.click(IDOK);
        });
        EXPECT_TRUE(trv8_run_custom_settings_dialog(id, *definition, nullptr));
        EXPECT_EQ(value(u"Mirror"), 1);
        // Back to 0, or the click in the next round would switch mirror off instead of on.
        declare(u"Mirror", 0L);
    }
}

TEST_F(Dialog_Entry, AnUnknownTemplateOpensNothing) {
    // The script runs only when a dialog opens, so the flag staying false shows that none did.
    bool shown = false;
    windows.set_script([&](Dialog_Input&) { shown = true; });
    EXPECT_FALSE(trv8_run_custom_settings_dialog(999, *definition, nullptr));
    EXPECT_FALSE(shown);
}

TEST_F(Dialog_Entry, TheHostsWindowIsTheParentAndSurvivesTheDialog) {
    // Any object will do as the host's window, since the test compares only its address.
    int host_window = 0;
    HWND parent = nullptr;
    windows.set_script([&](Dialog_Input& in) { parent = in.dialog().parent(); });
    trv8_run_custom_settings_dialog(ui::IDD_GENERAL, *definition, &host_window);
    EXPECT_EQ(parent, &host_window);
    EXPECT_EQ(definition->reference_count(), 1);  // the dialog let its reference go
}

}  // namespace
