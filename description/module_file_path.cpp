/*
 * Locates the module that holds the definition's code and finds its file path by retrying with
 * larger buffers.
 */
#include "description/definition_error.h"
#include "description/host_block.h"
#include "description/module_information.h"
#include "module/startup.h"

namespace {
constexpr DWORD first_buffer = 64;
constexpr DWORD last_buffer = 1 << 16;  // characters; no path is longer
}  // namespace

HMODULE definition_module() { return trv8_module_handle(); }

std::u16string module_file_path(HMODULE module) {
    for (DWORD size = first_buffer; size <= last_buffer; size *= 2) {
        Host_Block buffer(size * sizeof(char16_t));
        if (!buffer) definition_site.raise(IDS_ERR_MEMORY_ALLOCATION, u"buffer");
        DWORD n = GetModuleFileNameW(module, buffer.get<char16_t>(), size);
        if (n == 0) break;
        // A cut-off path fills the buffer, so only a smaller count proves it whole: 100 characters
        // fail at 64 and fit at 128.
        if (n < size) return std::u16string(buffer.get<char16_t>(), n);
    }
    init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"driverPathName");
}
