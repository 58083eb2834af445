// The four dialogs in real windows (Qt's offscreen platform): every control inside the client
// area, Tab in template order, captions that fit, and the keys.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "afx/window.h"
#include "afx_qt/qt_windows.h"
#include "host/plotter_caps.h"
#include "host/plotter_config.h"
#include "ui/control_ids.h"
#include "ui/custom_settings_dialogs.h"
#include "ui/dialog_resources.h"

namespace {

// A dialog template together with a device that uses it.
struct Model {
    UINT dialog;
    long device_id;
};

// A definition of the model with every group of its dialog offered and open.
HT_Smart_Pointer<HT_Std_Plotter_Definition> definition_of(const Model& model) {
    auto definition = HT_Make<HT_Std_Plotter_Definition>(HT_Make<HT_Error_Handler>());
    auto capabilities = HT_Make<HT_Std_Plotter_Capabilities>();
    auto offered = HT_Make<HT_Std_Custom_Capabilities>();
    auto configuration = HT_Make<HT_Std_Plotter_Configuration>();
    auto items = HT_Make<HT_Std_Custom_Configurations>();
    auto media = HT_Make<HT_Media_Configuration>();
    // A user-defined size on source P1 keeps the margin and position groups open, so their
    // controls can take the focus.
    media->size_name = u"UserDefined_600x2000";
    media->source_name = u"P1";
    // Every flag and every value is set to 1, which gives the key test a known starting margin of
    // 1.
    for (const char16_t* key : {u"CanDoOutTray", u"CanDoEndEmu", u"CanDoYohaku", u"CanDoYohaku2", u"CanDoPlotPos",
                                u"CanDoRed", u"CanDoPenRed", u"CanDoPunch", u"CanDoFolderStamp", u"CanDoDirectPriSW",
                                u"CanDoGraySW", u"CanDoUserCode", u"OutTrayMode", u"EndEmuMode", u"PlotPos",
                                u"YohakuTop", u"YohakuBottom", u"YohakuLeft", u"YohakuRight", u"GraySW"}) {
        // The offer and the configuration each get a data object of their own, so replacing the
        // configured one leaves the offered one alone.
        offered->add(HT_Make<HT_Std_Custom_Capability>(key, HT_Make<HT_Std_Long_Custom_Data>(1)));
        items->set(key, HT_Make<HT_Std_Long_Custom_Data>(1));
    }
    // Kept out of the loop because its value comes from the model instead of being 1.
    offered->add(HT_Make<HT_Std_Custom_Capability>(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(model.device_id)));
    items->set(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(model.device_id));
    capabilities->set_custom_capabilities(offered);
    configuration->set_custom_configuration(items);
    configuration->set_media_configuration(media);
    definition->set_plotter_capabilities(capabilities);
    definition->set_plotter_configuration(configuration);
    return definition;
}

// Searches the resources by id and returns a reference into them. An unknown id throws, so a wrong
// test parameter cannot pass unnoticed.
const HT_Dialog_Template& template_of(UINT id) {
    const HT_Dialog_Resources& all = trv8_dialog_resources();
    for (std::size_t i = 0; i < all.count; ++i)
        if (all.templates[i].id == id) return all.templates[i];
    throw std::out_of_range("no template");
}

// Each control's widget carries its id in decimal as object name. The result is null when there is
// no such widget.
QWidget* control_widget(QWidget& dialog, UINT id) { return dialog.findChild<QWidget*>(QString::number(id)); }

// Opens the model's dialog in a window and hands the window to `look`; answers what the dialog
// returned to its caller.
bool open_in_window(const Model& model, const std::function<void(QWidget&)>& look) {
    // The local pointer keeps the definition alive for the whole run, as the dialog is only handed
    // a reference.
    auto definition = definition_of(model);
    // The window system has to exist before the dialog is run, and it calls `look` once the window
    // is there.
    afx_qt::Qt_Windows windows(afx_qt::Options{std::nullopt, look});
    return trv8_run_custom_settings_dialog(model.dialog, *definition, nullptr);
}

class DialogWindows : public testing::TestWithParam<Model> {
protected:
    // Qt reads this variable when the application object is created, so it must be set before the
    // first dialog opens. With it the tests need no display.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

TEST_P(DialogWindows, EveryControlLiesInsideTheClientArea) {
    Model model = GetParam();
    // The checks sit in a callback. Without this flag the test would also pass if the window never
    // opened.
    bool looked = false;
    open_in_window(model, [&](QWidget& dialog) {
        looked = true;
        // A widget's geometry is relative to its parent, so the client area starts at 0,0 and not
        // at the dialog's place on the screen.
        QRect client(QPoint(0, 0), dialog.size());
        const HT_Dialog_Template& t = template_of(model.dialog);
        for (std::size_t i = 0; i < t.control_count; ++i) {
            QWidget* widget = control_widget(dialog, t.controls[i].id);
            ASSERT_NE(widget, nullptr) << t.controls[i].id;
            // Asks whether the control would show along with the dialog, whatever the state of the
            // dialog itself. Hidden controls may lie anywhere.
            if (widget->isVisibleTo(&dialog)) {
                EXPECT_TRUE(client.contains(widget->geometry())) << t.controls[i].id;
            }
        }
    });
    EXPECT_TRUE(looked);
}

TEST_P(DialogWindows, TabFollowsTheTemplateOrder) {
    Model model = GetParam();
    open_in_window(model, [&](QWidget& dialog) {
        const HT_Dialog_Template& t = template_of(model.dialog);
        // The template's controls with the tab stop style, in template order, are what Tab should
        // visit.
        std::vector<QWidget*> expected;
        for (std::size_t i = 0; i < t.control_count; ++i)
            if (t.controls[i].style & WS_TABSTOP) expected.push_back(control_widget(dialog, t.controls[i].id));
        std::vector<QWidget*> chain;
        QWidget* widget = expected.front();
        // Qt's focus chain is a ring through all widgets, including those Tab passes over, so the
        // walk starts at the first expected control and keeps only widgets that accept Tab. It
        // ends on coming back to the start, or as soon as one widget too many is collected; the
        // comparison then fails.
        do {
            if (widget->focusPolicy() & Qt::TabFocus) chain.push_back(widget);
            widget = widget->nextInFocusChain();
        } while (widget != expected.front() && chain.size() <= expected.size());
        EXPECT_EQ(chain, expected);
    });
}

// The room a control's caption needs: its text, and for a push button some margin (its style asks
// for a minimum width that has nothing to do with the text).
int caption_width(QWidget& widget) {
    // The ampersand marks the mnemonic and is not drawn, so it must not count towards the width.
    // The text is taken by value because remove() changes it.
    auto text_width = [&](QString text) { return widget.fontMetrics().horizontalAdvance(text.remove(QLatin1Char('&'))); };
    if (auto* button = qobject_cast<QPushButton*>(&widget)) return text_width(button->text()) + 8;
    if (auto* label = qobject_cast<QLabel*>(&widget)) return text_width(label->text());
    // Other controls, such as check boxes and radios, need room for their indicator too, which the
    // size hint includes.
    return widget.sizeHint().width();
}

// Looks at visible buttons and labels only. Edits, lists and group boxes are left out.
TEST_P(DialogWindows, CaptionsFitTheirControls) {
    Model model = GetParam();
    open_in_window(model, [&](QWidget& dialog) {
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            bool text_control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget);
            if (!text_control || !widget->isVisibleTo(&dialog)) continue;
            // The object name is the control's id, so a failure names the control that is too
            // narrow.
            EXPECT_LE(caption_width(*widget), widget->width()) << widget->objectName().toStdString();
        }
    });
}

// Each dialog is paired with a model, and the test is named after the device, as in "model_8". The
// device ids must stay distinct, since test names may not repeat.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogWindows,
                         testing::Values(Model{ui::IDD_GENERAL, 0}, Model{ui::IDD_RED_BLACK, 2},
                                         Model{ui::IDD_FINISHING, 8}, Model{ui::IDD_COLOUR, 10}),
                         [](const auto& info) { return "model_" + std::to_string(info.param.device_id); });

TEST(DialogKeys, EnterConfirmsEscapeCancelsAndMnemonicsReachTheirControls) {
    // Set again here because this test lies outside the DialogWindows suite and may be run by
    // itself.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Model general{ui::IDD_GENERAL, 0};
    // Enter makes the call answer true and Escape false, so the caller can tell OK from Cancel.
    EXPECT_TRUE(open_in_window(general, [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }));
    EXPECT_FALSE(open_in_window(general, [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
    open_in_window(general, [](QWidget& dialog) {
        auto* mirror = qobject_cast<QCheckBox*>(control_widget(dialog, ui::ids::mirror));
        // Keys go to the widget with the focus, as from a keyboard; the dialog stands in when
        // nothing has it yet.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(mirror->isChecked());
        // A label cannot take the focus itself, so its mnemonic hands it to the edit beside it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);  // the top margin's label
        EXPECT_EQ(QApplication::focusWidget(), control_widget(dialog, ui::ids::margin_top));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // the arrow keys step its up-down
        // The margin was configured as 1, so one step up gives 2.
        EXPECT_EQ(qobject_cast<QLineEdit*>(control_widget(dialog, ui::ids::margin_top))->text(), QStringLiteral("2"));
    });
}

}  // namespace
