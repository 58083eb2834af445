// Loading the program's modules, each once, when a command first needs it.
#include "program_modules.h"

#include <dlfcn.h>

#include <stdexcept>

#include "module_loader.h"

namespace trv8::app {

namespace {

// Kept loaded for the process: what a module sets up (Qt's state) may outlive its calls.
template <class Entry_Table>
const Entry_Table& loaded(const std::string& file_name, const char* entry_name) {
    const std::filesystem::path path = program_file_path(file_name);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        throw std::runtime_error("cannot load the module " + path.string() + ": " + (reason ? reason : "unknown"));
    }
    using Entry = const Entry_Table* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, entry_name));
    if (!entry) throw std::runtime_error(path.string() + " is not the program's module: it has no " + entry_name);
    return *entry();
}

}  // namespace

const Qt_Windows_Module& qt_windows_module() {
    static const Qt_Windows_Module& module = loaded<Qt_Windows_Module>("libtrv8qtwindows.so", "trv8_qt_windows_module");
    return module;
}

const Preview_Module& preview_module() {
    static const Preview_Module& module = loaded<Preview_Module>("libtrv8preview.so", "trv8_preview_module");
    return module;
}

}  // namespace trv8::app
