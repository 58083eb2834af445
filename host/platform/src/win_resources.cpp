#include <algorithm>

#include "host/win.h"

int LoadStringW(HINSTANCE module, UINT id, char16_t* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    auto resources = reinterpret_cast<HT_Resources_Fn>(GetProcAddress(module, "HT_Resources"));
    const HT_Resource_Table* table = resources ? resources() : nullptr;
    if (!table) return 0;
    for (std::size_t i = 0; i < table->string_count; ++i) {
        const HT_String_Resource& s = table->strings[i];
        if (s.id != id) continue;
        std::u16string_view text(s.text);
        std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    return 0;
}
