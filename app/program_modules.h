#pragma once
// Parts of the program in modules of their own, each loaded when a command first needs it: the
// libraries they pull in (Qt for configure's dialog; cairo, fontconfig and X11 for the preview)
// are most of a process's start-up, which every plot would otherwise pay for.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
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

struct Preview_Module {
    // run_preview (preview_command.h).
    int (*run_preview)(const std::filesystem::path& job, const std::filesystem::path& output, int dpi,
                       std::optional<int> page, std::ostream& out, std::ostream& err);
};

// Each module beside the program (or in the installation's lib folder), loaded once and kept.
// Throw std::runtime_error naming the file and why it could not be loaded.
const Qt_Windows_Module& qt_windows_module();
const Preview_Module& preview_module();

}  // namespace trv8::app

// The modules' entries, one each.
extern "C" const trv8::app::Qt_Windows_Module* trv8_qt_windows_module();
extern "C" const trv8::app::Preview_Module* trv8_preview_module();
