/*
 * Loads the driver module, keeps it loaded for the life of a Driver_Module, and works out where
 * files that come with the program lie. The creation function is looked up once, in the
 * constructor, so a constructed object has both handle and function. The function's code belongs
 * to the module, so it must not be called after the object is destroyed.
 */
#include "module_loader.h"

#include <stdexcept>

#include "host/ht_string.h"

namespace trv8::app {

namespace {
constexpr const char* module_file_name = "TRV8_x64_10.hdi";
}  // namespace

Driver_Module::Driver_Module(const std::filesystem::path& path) {
    // A path, never a name to search for: "TRV8_x64_10.hdi" is the file in the working directory.
    m_module = LoadLibraryW(HT_Utf16(std::filesystem::absolute(path).string()).c_str());
    if (!m_module)
        throw std::runtime_error("cannot load the driver module " + path.string() + ": " + HT_Module_Load_Error());
    m_create = reinterpret_cast<HD_Create_Plotter_Device_Fn>(GetProcAddress(m_module, "HD_Create_Plotter_Device"));
    if (!m_create) {
        // The destructor does not run when the constructor throws, so the module is released here.
        FreeLibrary(m_module);
        throw std::runtime_error(path.string() + " is not a plotter driver: it has no HD_Create_Plotter_Device");
    }
}

Driver_Module::~Driver_Module() { FreeLibrary(m_module); }

std::filesystem::path default_module_path() { return program_file_path(module_file_name); }

std::filesystem::path program_file_path(const std::string& module_file_name) {
    char16_t buffer[4096];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    const std::filesystem::path folder = std::filesystem::path(HT_Utf8(std::u16string_view(buffer, n))).parent_path();
    const std::filesystem::path beside = folder / module_file_name;
    // With an error code, a folder that cannot be examined counts as not found instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::exists(beside, error)) return beside;  // the build folder
#ifdef TRV8_MODULE_DIR_FROM_PROGRAM
    const std::filesystem::path installed = (folder / TRV8_MODULE_DIR_FROM_PROGRAM / module_file_name).lexically_normal();
    if (std::filesystem::exists(installed, error)) return installed;
#endif
    return beside;  // named in the message when it cannot be loaded
}

}  // namespace trv8::app
