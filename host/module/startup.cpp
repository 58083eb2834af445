#include "module/startup.h"

#include "host/win.h"

namespace {
HINSTANCE g_resource_module = nullptr;
HINSTANCE g_self = nullptr;
constexpr DWORD max_path = 260;
}  // namespace

CMfcdll1App::CMfcdll1App() : CWinApp(u"TRV8_x64_10") {}

std::u16string trv8_resource_module_path(std::u16string_view module_path) {
    std::size_t dot = module_path.rfind(u'.');
    std::u16string base = dot == std::u16string_view::npos ? std::u16string() : std::u16string(module_path.substr(0, dot));
    return base + u"Res.dll";
}

BOOL CMfcdll1App::InitInstance() {
    char16_t path[max_path];
    DWORD n = GetModuleFileNameW(m_hInstance, path, max_path);
    std::u16string resource_path = trv8_resource_module_path(std::u16string_view(path, n));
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
