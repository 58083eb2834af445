/*
 * Supplies the driver module's version resource and renders a module file's translation list as
 * text. The lookup runs from size to block to list, and a step that fails answers none.
 */
#include "description/host_block.h"
#include "description/module_information.h"
#include "host/ht_string.h"

namespace {
// The driver module's version information: US English (0x0409) with the Unicode code page
// (1200, 0x04B0).
constexpr std::uint32_t translations[] = {0x04B00409};
HT_VERSION_RESOURCE const HT_Version_Resource version_resource = HT_Make_Version_Resource(translations);
}  // namespace

std::u16string locale_text(std::span<const std::uint32_t> entries) {
    HT_String text;
    for (std::uint32_t entry : entries) {
        // No comma before the first entry; even a zero entry formats as "0", so the text is empty
        // only then.
        if (!text.empty()) text.concatenate(u",");
        text.concatenate(HT_String().Format(u"%X", entry));
    }
    return text.text();
}

std::optional<std::u16string> module_locale_text(const char16_t* module_path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(module_path, &handle);
    if (size == 0) return std::nullopt;
    Host_Block block(size);
    if (!block || !GetFileVersionInfoW(module_path, handle, size, block.get())) return std::nullopt;
    void* list = nullptr;
    UINT bytes = 0;
    if (!VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &list, &bytes) || bytes == 0) return std::nullopt;
    // The list length is in bytes, so 8 bytes make two entries. The list lies inside the block and
    // must be formatted before the block is released.
    return locale_text(std::span(static_cast<const std::uint32_t*>(list), bytes / sizeof(std::uint32_t)));
}
