/*
 * Shows the host's dialogs as Qt widgets by registering a window system that the host calls back.
 * Each dialog gets a widget when it is created, keeps it through changes and its modal run, and
 * loses it when destroyed; the map from dialog to widget ties these calls together. The
 * QApplication is made late, on the first request for metrics. With a screenshot or an opened
 * callback set, dialogs run unattended: they are shown, handled and dismissed without waiting for
 * a user.
 */
#include "afx_qt/qt_windows.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <map>

#include "afx/dialog_input.h"
#include "dialog_widget.h"
#include "font_metrics.h"
#include "message_box.h"
#include "screenshot.h"

namespace afx_qt {

class Qt_Windows::System : public afx::Window_System {
public:
    explicit System(Options options) : m_options(std::move(options)) {}
    ~System() override;

    afx::Dialog_Metrics metrics(const HT_Dialog_Template& dialog) override {
        // Fonts can only be measured once a QApplication exists.
        application();
        return dialog_metrics(dialog_font(dialog.font_points));
    }
    POINT placement(const afx::Dialog_Window& dialog) override;
    void created(afx::Dialog_Window& dialog) override;
    void run_modal(afx::Dialog_Window& dialog) override;
    void destroyed(afx::Dialog_Window& dialog) override;
    void changed(afx::Window& window, afx::Aspect aspect) override;

    bool screenshot_taken = false;
    std::string screenshot_error;

private:
    static int message_box(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
    void application();
    Dialog_Widget* widget_for(afx::Window* window) const;

    Options m_options;
    std::unique_ptr<QApplication> m_application;
    std::map<const afx::Dialog_Window*, std::unique_ptr<Dialog_Widget>> m_dialogs;
};

namespace {
// The static message box handler has no object of its own, so it reaches the current system
// through this pointer.
Qt_Windows::System* g_system = nullptr;
}

Qt_Windows::System::~System() {
    // Widgets must be gone before the QApplication is destroyed.
    m_dialogs.clear();
    m_application.reset();
}

void Qt_Windows::System::application() {
    // An application made elsewhere is used as it is and never owned here.
    if (QApplication::instance()) return;
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "trv8plot";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QApplication>(argc, argv);
}

POINT Qt_Windows::System::placement(const afx::Dialog_Window& dialog) {
    RECT window = dialog.window_rect();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return POINT{0, 0};
    QRect area = screen->availableGeometry();
    // Centres the window in the area left free by panels: 400 wide in 1920 gives an offset of 760.
    // A window larger than the area starts at its corner instead of off screen.
    return POINT{area.x() + std::max(0, (area.width() - (window.right - window.left)) / 2),
                 area.y() + std::max(0, (area.height() - (window.bottom - window.top)) / 2)};
}

// A control resolves to the widget of the dialog that holds it; a null, unknown or other window
// gives null.
Dialog_Widget* Qt_Windows::System::widget_for(afx::Window* window) const {
    const afx::Dialog_Window* dialog = dynamic_cast<afx::Dialog_Window*>(window);
    if (auto* control = dynamic_cast<afx::Control_Window*>(window)) dialog = &control->dialog();
    auto it = dialog ? m_dialogs.find(dialog) : m_dialogs.end();
    return it == m_dialogs.end() ? nullptr : it->second.get();
}

void Qt_Windows::System::created(afx::Dialog_Window& dialog) {
    // The handler is installed with the first dialog and removed with the last one.
    if (m_dialogs.empty()) HT_Set_Message_Box_Handler(&message_box);
    QWidget* parent = widget_for(afx::Window::from(dialog.parent()));
    m_dialogs[&dialog] = std::make_unique<Dialog_Widget>(dialog, dialog_font(dialog.source().font_points), parent);
}

void Qt_Windows::System::run_modal(afx::Dialog_Window& dialog) {
    Dialog_Widget* widget = widget_for(&dialog);
    if (!widget) return dialog.end(IDCANCEL);
    // Attended case: the widget's own run takes over.
    if (!m_options.screenshot && !m_options.opened) return widget->run();
    widget->show();
    // Lets Qt deliver the pending show and layout events before the callback or the picture sees
    // the widget.
    QApplication::processEvents();
    if (m_options.opened) m_options.opened(*widget);
    // The callback may already have ended the dialog, in which case there is nothing left to
    // picture or to cancel.
    if (m_options.screenshot && !dialog.ended())
        screenshot_taken = save_screenshot(*widget, *m_options.screenshot, screenshot_error);
    if (!dialog.ended()) afx::Dialog_Input(dialog).escape();
}

void Qt_Windows::System::destroyed(afx::Dialog_Window& dialog) {
    m_dialogs.erase(&dialog);
    if (m_dialogs.empty()) HT_Set_Message_Box_Handler(nullptr);
}

void Qt_Windows::System::changed(afx::Window& window, afx::Aspect aspect) {
    if (Dialog_Widget* widget = widget_for(&window)) widget->apply(window, aspect);
}

int Qt_Windows::System::message_box(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    if (g_system && (g_system->m_options.screenshot || g_system->m_options.opened))
        return IDOK;  // nobody is there to answer
    Dialog_Widget* widget = g_system ? g_system->widget_for(afx::Window::from(owner)) : nullptr;
    return show_message_box(widget, text, caption, type);
}

Qt_Windows::Qt_Windows(Options options) : m_system(std::make_unique<System>(std::move(options))) {
    g_system = m_system.get();
    afx::set_window_system(m_system.get());
}

Qt_Windows::~Qt_Windows() {
    // Another window system may have been registered since; it is left in place.
    if (afx::window_system() == m_system.get()) afx::set_window_system(nullptr);
    g_system = nullptr;
}

bool Qt_Windows::screenshot_taken() const { return m_system->screenshot_taken; }
const std::string& Qt_Windows::screenshot_error() const { return m_system->screenshot_error; }

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as absent.
        if (value && *value) return true;
    }
    return false;
}

// Has to run before the QApplication is made, because Qt reads the variable then.
void use_offscreen_platform_unless_chosen() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (!chosen || !*chosen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace afx_qt
