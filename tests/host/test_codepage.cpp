/*
 * Checks how the host's WideCharToMultiByte turns UTF-16 into code page 1252. A helper gives it
 * one byte of buffer per UTF-16 unit and cuts the result to the returned count; the terminator, a
 * short buffer and another code page are tried by direct calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/win.h"

namespace {

std::string to_1252(std::u16string_view text, BOOL* used_default = nullptr) {
    std::string out(text.size(), '\0');
    int n = WideCharToMultiByte(CP_1252, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                static_cast<int>(out.size()), nullptr, used_default);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(CodePage1252, MapsEachUnitToOneByte) {
    EXPECT_EQ("PA10,20", to_1252(u"PA10,20"));
    EXPECT_EQ("\x80\x99\xe9\xff", to_1252(u"\u20AC\u2122\u00E9\u00FF"));
    EXPECT_EQ("\x1b\x12", to_1252(u"\x1b\x12"));
}

TEST(CodePage1252, UnmappableCharactersBecomeQuestionMarks) {
    BOOL used = 0;
    EXPECT_EQ("12?4", to_1252(u"12\u7E264", &used));
    EXPECT_TRUE(used);
    EXPECT_EQ("??", to_1252(u"\U0001F600"));  // one byte per UTF-16 unit keeps the count
}

TEST(CodePage1252, TerminatorAndBufferSizes) {
    // A length of -1 counts the terminator, and a null buffer of size 0 only asks for the size:
    // three letters and the zero make 4.
    EXPECT_EQ(4, WideCharToMultiByte(CP_1252, 0, u"abc", -1, nullptr, 0, nullptr, nullptr));
    char small[2];
    EXPECT_EQ(0, WideCharToMultiByte(CP_1252, 0, u"abc", -1, small, 2, nullptr, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(0, WideCharToMultiByte(932, 0, u"abc", 3, small, 2, nullptr, nullptr));
}

}  // namespace
