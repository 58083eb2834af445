// Modules are shared objects loaded with dlopen. Loading runs the module's attach entry, as the
// module's home platform runs a module's start-up; a module whose start-up fails is unloaded
// again and the load fails.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "host/ht_string.h"
#include "host/win.h"

// A module handle is the address of one of these, so an entry must stay where it is for as long as
// a caller may use the handle.
struct HT_Module {
    void* dl = nullptr;
    std::string path;
    int loads = 0;      // LoadLibraryW calls not yet freed
    // Set when an attach entry ran and succeeded; FreeLibrary calls the detach entry only then.
    bool attached = false;
};

namespace {

std::mutex g_mutex;
// Guarded by g_mutex. The unique_ptr elements let the vector grow without moving the modules that
// handles point at.
std::vector<std::unique_ptr<HT_Module>>& registry() {
    static std::vector<std::unique_ptr<HT_Module>> modules;
    return modules;
}
thread_local DWORD t_last_error = ERROR_SUCCESS;
thread_local std::string t_load_error;

std::string program_path() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the length it returns.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

HT_Module* program_module() {
    // Kept outside the registry and made on first use. It stands in for a null handle in
    // GetProcAddress and GetModuleFileNameW, and FreeLibrary refuses it.
    static HT_Module program{dlopen(nullptr, RTLD_NOW), program_path(), 1, false};
    return &program;
}

// Call with g_mutex held. dlopen gives the same handle for a library that is already loaded, so
// the handle identifies a module whatever path was asked for.
HT_Module* find_by_dl(void* dl) {
    for (auto& m : registry())
        if (m->dl == dl) return m.get();
    return nullptr;
}

}  // namespace

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD code) { t_last_error = code; }
std::string HT_Module_Load_Error() { return t_load_error; }

// The file dlopen loaded, by its full path. A name without a slash is looked for along the
// library search path, not in the working directory, so the name as given may lead elsewhere.
std::string loaded_file(void* dl, const std::string& given) {
    link_map* map = nullptr;
    const char* name = dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name ? map->l_name
                                                                                                 : given.c_str();
    char resolved[PATH_MAX];
    return realpath(name, resolved) ? std::string(resolved) : std::string(name);
}

HMODULE LoadLibraryW(const char16_t* path) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        t_load_error = "no module path";
        return nullptr;
    }
    std::string file = HT_Utf8(path);
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call; RTLD_LOCAL keeps
    // the module's names from satisfying those of libraries loaded later.
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        t_load_error = why ? why : file + ": cannot be loaded";
        return nullptr;
    }
    HT_Module* module;
    {
        std::lock_guard lock(g_mutex);
        module = find_by_dl(dl);
        if (module) {
            ++module->loads;
            dlclose(dl);  // the registry keeps the first reference
            return module;
        }
        registry().push_back(std::make_unique<HT_Module>(HT_Module{dl, loaded_file(dl, file), 1, false}));
        module = registry().back().get();
    }
    // The entry is registered by now, so an attach that looks itself up by address finds it;
    // g_mutex is free again, so such a call does not deadlock.
    auto attach = reinterpret_cast<HT_Module_Attach_Fn>(dlsym(dl, "HT_Module_Attach"));
    if (attach && !attach(module)) {
        {
            std::lock_guard lock(g_mutex);
            auto& modules = registry();
            modules.erase(std::find_if(modules.begin(), modules.end(), [&](auto& m) { return m.get() == module; }));
        }
        dlclose(dl);
        SetLastError(ERROR_DLL_INIT_FAILED);
        t_load_error = file + ": the module's start-up failed";
        return nullptr;
    }
    module->attached = attach != nullptr;
    SetLastError(ERROR_SUCCESS);
    return module;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module || module == program_module()) return 0;
    std::unique_ptr<HT_Module> owned;
    {
        std::lock_guard lock(g_mutex);
        auto& modules = registry();
        auto it = std::find_if(modules.begin(), modules.end(), [&](auto& m) { return m.get() == module; });
        if (it == modules.end()) return 0;
        if (--module->loads > 0) return 1;
        // The last load is gone. The entry leaves the registry under the lock, but detach and
        // dlclose run after it is released, so a detach may call these functions. Detach must come
        // before dlclose, which can unmap its code.
        owned = std::move(*it);
        modules.erase(it);
    }
    if (owned->attached)
        if (auto detach = reinterpret_cast<HT_Module_Detach_Fn>(dlsym(owned->dl, "HT_Module_Detach"))) detach();
    dlclose(owned->dl);
    return 1;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module) module = program_module();
    return module->dl ? dlsym(module->dl, name) : nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size) {
    if (!module) module = program_module();
    std::u16string path = HT_Utf16(module->path);
    if (size == 0 || !buffer) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path of 10 units with a size of 8 is cut to 7 and a terminator, and 8 is returned. A full
    // copy returns the length without the terminator, which is below size, so the result tells the
    // two apart.
    if (path.size() + 1 > size) {
        std::copy_n(path.begin(), size - 1, buffer);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE HT_Module_Of_Address(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return nullptr;
    // RTLD_NOLOAD finds a library only if it is already loaded, yet still adds a reference: that
    // is closed again when the module is known, and kept when a new entry is made.
    void* dl = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!dl) return nullptr;
    std::lock_guard lock(g_mutex);
    if (dl == program_module()->dl) {
        dlclose(dl);
        return program_module();
    }
    if (HT_Module* module = find_by_dl(dl)) {
        dlclose(dl);
        return module;
    }
    // A library the program linked rather than loaded: known from now on, never unloaded.
    char resolved[PATH_MAX];
    registry().push_back(std::make_unique<HT_Module>(
        HT_Module{dl, realpath(info.dli_fname, resolved) ? std::string(resolved) : info.dli_fname, 1, false}));
    return registry().back().get();
}
