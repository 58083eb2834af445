#pragma once
// Real windows for the dialog framework, through Qt Widgets. While a Qt_Windows object lives,
// every dialog the framework opens is shown as a window: controls at their template positions
// (dialog units converted with the base units of IPAPGothic at the template's size), Tab in
// template order, Enter for the default button, Escape for Cancel, "&" mnemonics and modal
// message boxes. This header keeps Qt out of whoever includes it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace afx_qt {

struct Options {
    // Set: each dialog is rendered to this PNG file as it opens and then cancelled, without
    // waiting for a user.
    std::optional<std::filesystem::path> screenshot;
    // Set: called with each dialog's window once it is shown, before any screenshot; a dialog
    // still open afterwards is cancelled. For looking at the windows without a user.
    std::function<void(QWidget& dialog)> opened;
};

class Qt_Windows {
public:
    explicit Qt_Windows(Options options = {});
    ~Qt_Windows();
    Qt_Windows(const Qt_Windows&) = delete;
    Qt_Windows& operator=(const Qt_Windows&) = delete;

    // After a screenshot run: whether the picture was written, and why not.
    bool screenshot_taken() const;
    const std::string& screenshot_error() const;

    class System;

private:
    std::unique_ptr<System> m_system;
};

// Whether a window can be shown: a display is named, or a Qt platform is chosen (for instance
// QT_QPA_PLATFORM=offscreen).
bool display_available();
// Chooses Qt's offscreen platform unless a platform is chosen already.
void use_offscreen_platform_unless_chosen();

}  // namespace afx_qt
