// Loading the Qt windows module, once, when configure first shows a dialog.
#include <dlfcn.h>

#include <stdexcept>

#include "module_loader.h"
#include "qt_windows_module.h"

namespace trv8::app {

namespace {

constexpr const char* qt_windows_file_name = "libtrv8qtwindows.so";

// Kept loaded for the process: Qt's own state outlives the windows.
const Qt_Windows_Module& loaded_module() {
    const std::filesystem::path path = program_file_path(qt_windows_file_name);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        throw std::runtime_error("cannot load the windows module " + path.string() + ": " + (reason ? reason : "unknown"));
    }
    using Entry = const Qt_Windows_Module* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "trv8_qt_windows_module"));
    if (!entry) throw std::runtime_error(path.string() + " is not the windows module: it has no trv8_qt_windows_module");
    return *entry();
}

}  // namespace

const Qt_Windows_Module& qt_windows_module() {
    static const Qt_Windows_Module& module = loaded_module();
    return module;
}

}  // namespace trv8::app
