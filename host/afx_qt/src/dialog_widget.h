#pragma once
// One dialog of the framework as a Qt window: a widget per control at its position, each change
// of the framework's state shown at once, and what the user does passed to the framework.

#include <QDialog>
#include <QEventLoop>
#include <unordered_map>
#include <vector>

#include "afx/dialog_input.h"

namespace afx_qt {

class Dialog_Widget : public QDialog {
public:
    Dialog_Widget(afx::Dialog_Window& window, const QFont& font, QWidget* parent);
    ~Dialog_Widget() override;

    afx::Dialog_Window& window() const { return m_window; }
    // The widget of a control, in template order.
    QWidget* widget_of(const afx::Control_Window& control) const;

    // Shows a change of the framework's state.
    void apply(afx::Window& changed, afx::Aspect aspect);
    // Shows the whole state again (after input, which Qt may have shown its own way).
    void sync();
    // Shows the dialog and returns once the framework has ended it.
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* make_widget(afx::Control_Window& control);
    void connect_input(afx::Control_Window& control, QWidget* widget);
    void set_tab_order_and_buddies();
    void apply_control(afx::Control_Window& control, afx::Aspect aspect);
    void apply_focus();
    void on_focus_changed(QWidget* now);
    bool handle_key(QKeyEvent& key, afx::Control_Window* from);
    // Passes one user action to the framework unless it came from showing a change.
    template <class Action>
    void deliver(Action&& action) {
        if (m_applying > 0) return;
        action(m_input);
        sync();
    }

    afx::Dialog_Window& m_window;
    afx::Dialog_Input m_input;
    std::vector<std::pair<afx::Control_Window*, QWidget*>> m_widgets;
    std::unordered_map<const QObject*, afx::Control_Window*> m_controls;
    QEventLoop* m_loop = nullptr;
    QMetaObject::Connection m_focus_changes;
    int m_applying = 0;
};

}  // namespace afx_qt
