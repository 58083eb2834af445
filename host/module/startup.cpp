#include "module/startup.h"

#include <string>

#include "host/win.h"

namespace {
HINSTANCE g_resource_module = nullptr;
HINSTANCE g_self = nullptr;

// The module's own path at its full length: a module installed below a long folder has a path
// longer than the classic 260 units, so the buffer grows until the path fits (a truncated path
// comes back filling the whole buffer). Empty when the path cannot be had.
std::u16string own_path(HINSTANCE module) {
    constexpr std::size_t longest = 32768;  // the longest path the platform knows
    std::u16string path(260, u'\0');
    for (; path.size() <= longest; path.resize(2 * path.size())) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) return path.substr(0, n);
    }
    return {};
}
}  // namespace

CMfcdll1App::CMfcdll1App() : CWinApp(u"TRV8_x64_10") {}

std::u16string trv8_resource_module_path(std::u16string_view module_path) {
    std::size_t dot = module_path.rfind(u'.');
    std::u16string base = dot == std::u16string_view::npos ? std::u16string() : std::u16string(module_path.substr(0, dot));
    return base + u"Res.dll";
}

BOOL CMfcdll1App::InitInstance() {
    std::u16string resource_path = trv8_resource_module_path(own_path(m_hInstance));
    g_resource_module = LoadLibraryW(resource_path.c_str());
    if (!g_resource_module) {
        MessageBoxW(nullptr, u"リソースＤＬＬが不明です: TRV8_x64_10Res.dll", nullptr, MB_OK);
        return 0;
    }
    return CWinApp::InitInstance();
}

int CMfcdll1App::ExitInstance() {
    if (!g_resource_module) return 0;
    FreeLibrary(g_resource_module);
    g_resource_module = nullptr;
    return 1;
}

// The one application object of the module, built when the module is loaded.
CMfcdll1App theApp;

CMfcdll1App& trv8_app() { return theApp; }

HINSTANCE trv8_resource_handle() { return g_resource_module; }
HINSTANCE trv8_module_handle() { return g_self; }

bool trv8_attach_module(HINSTANCE self) {
    g_self = self;
    trv8_app().m_hInstance = self;
    return trv8_app().InitInstance() != 0;
}

void trv8_detach_module() {
    trv8_app().ExitInstance();
    g_self = nullptr;
}
