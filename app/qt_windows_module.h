#pragma once
// Configure's dialog is shown in Qt windows from a module of their own, loaded only when a
// dialog is shown: Qt and the libraries it pulls in are most of a process's start-up, which
// every plot would otherwise pay for.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace trv8::app {

struct Qt_Windows_Module {
    // Whether a window can be shown: a display is named, or a Qt platform is chosen.
    bool (*display_available)();
    // Chooses Qt's offscreen platform unless a platform is chosen already.
    void (*use_offscreen_platform_unless_chosen)();
    // Runs `show` while Qt windows stand for the dialog framework and answers what it answers.
    // With a `screenshot` file, the dialog is written there as it opens and cancelled;
    // `screenshot_error` then says why no picture was written, if none was.
    bool (*show_in_windows)(const std::optional<std::filesystem::path>& screenshot, const std::function<bool()>& show,
                            std::string& screenshot_error);
};

// The module beside the program (or in the installation's lib folder), loaded once and kept.
// Throws std::runtime_error naming the file and why it could not be loaded.
const Qt_Windows_Module& qt_windows_module();

}  // namespace trv8::app

// The module's one entry.
extern "C" const trv8::app::Qt_Windows_Module* trv8_qt_windows_module();
