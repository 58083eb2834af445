#pragma once
// What the definition asks of the system about the driver module it lives in.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/win.h"

// The module the definition's code lives in: the driver module when it is loaded as one, the
// running program (a null handle) when the code is linked into it.
HMODULE definition_module();

// The full path of a module, asked with a buffer that starts at 64 characters and doubles
// while the answer fills it. Raises "buffer" (message 100) when a buffer cannot be had and
// "driverPathName" (103) when the system gives no path.
std::u16string module_file_path(HMODULE module);

// The translation list of a module file's version information as text: each entry in upper-case
// hexadecimal without leading zeros, joined by commas ("4B00409"). None when the file has no
// version information or no translation list, or a buffer cannot be had.
std::optional<std::u16string> module_locale_text(const char16_t* module_path);
std::u16string locale_text(std::span<const std::uint32_t> translations);

// The system's platform identifier, major and minor version as "%d,%d,%d".
std::u16string os_version_text();
