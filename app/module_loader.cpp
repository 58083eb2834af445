#include "module_loader.h"

#include <stdexcept>

#include "host/ht_string.h"

namespace trv8::app {

Driver_Module::Driver_Module(const std::filesystem::path& path) {
    // A path, never a name to search for: "TRV8_x64_10.hdi" is the file in the working directory.
    m_module = LoadLibraryW(HT_Utf16(std::filesystem::absolute(path).string()).c_str());
    if (!m_module)
        throw std::runtime_error("cannot load the driver module " + path.string() + ": " + HT_Module_Load_Error());
    m_create = reinterpret_cast<HD_Create_Plotter_Device_Fn>(GetProcAddress(m_module, "HD_Create_Plotter_Device"));
    if (!m_create) {
        FreeLibrary(m_module);
        throw std::runtime_error(path.string() + " is not a plotter driver: it has no HD_Create_Plotter_Device");
    }
}

Driver_Module::~Driver_Module() { FreeLibrary(m_module); }

std::filesystem::path default_module_path() {
    char16_t buffer[4096];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    std::filesystem::path program(HT_Utf8(std::u16string_view(buffer, n)));
    return program.parent_path() / "TRV8_x64_10.hdi";
}

}  // namespace trv8::app
