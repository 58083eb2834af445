// Code page 1252: ASCII and Latin-1 map to themselves, 27 of the C1 positions hold typographic
// characters, the five unassigned C1 positions pass through; everything else has no byte.
#include "host/win.h"

namespace {

constexpr char16_t c1_characters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Answers the byte, or -1 for none. The index in the table is the offset from 0x80: 0x20AC at
// index 0 gives 0x80, 0x0178 at index 31 gives 0x9F. 0x0080 itself is not in the table, so it
// gives -1.
int to_1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (c1_characters[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

int WideCharToMultiByte(UINT code_page, DWORD flags, const char16_t* wide, int wide_count, char* out, int out_size,
                        const char* default_char, BOOL* used_default) {
    if ((code_page != CP_ACP && code_page != CP_1252) || flags != 0 || !wide || out_size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t count = 0;
    if (wide_count < 0) {
        while (wide[count]) ++count;
        ++count;  // the terminator is converted too
    } else {
        count = static_cast<std::size_t>(wide_count);
    }
    if (used_default) *used_default = 0;
    // A size of 0 asks for the length only. One unit makes one byte, so the count is the answer
    // without converting anything, and *used_default stays 0.
    if (out_size == 0) return static_cast<int>(count);
    // Checked before the loop, so a buffer that is too short is left untouched.
    if (count > static_cast<std::size_t>(out_size)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    char fallback = default_char ? *default_char : '?';
    for (std::size_t i = 0; i < count; ++i) {
        int byte = to_1252(wide[i]);
        // A surrogate pair is two units, neither of them in the table, so it comes out as two
        // fallback bytes.
        if (byte < 0) {
            byte = static_cast<unsigned char>(fallback);
            if (used_default) *used_default = 1;
        }
        out[i] = static_cast<char>(byte);
    }
    return static_cast<int>(count);
}
