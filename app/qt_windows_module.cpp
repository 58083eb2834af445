// The Qt windows module itself: the dialog framework's Qt windows behind the module's entry.
#include "program_modules.h"

#include "afx_qt/qt_windows.h"

namespace {

bool show_in_windows(const std::optional<std::filesystem::path>& screenshot, const std::function<bool()>& show,
                     std::string& screenshot_error) {
    afx_qt::Options options;
    options.screenshot = screenshot;
    // Has to be alive before show() runs and until the screenshot's outcome has been read from it.
    afx_qt::Qt_Windows windows(options);
    const bool confirmed = show();
    // Only a screenshot that was asked for and not taken sets the error; otherwise the caller's
    // string stays untouched.
    if (screenshot && !windows.screenshot_taken())
        screenshot_error = windows.screenshot_error().empty() ? "the dialog did not open" : windows.screenshot_error();
    return confirmed;
}

// The initialisers follow the member order of Qt_Windows_Module.
constexpr trv8::app::Qt_Windows_Module entry{afx_qt::display_available, afx_qt::use_offscreen_platform_unless_chosen,
                                             show_in_windows};

}  // namespace

extern "C" __attribute__((visibility("default"))) const trv8::app::Qt_Windows_Module* trv8_qt_windows_module() {
    return &entry;
}
