/*
 * Drives the Win32 module, string and message-box calls from host/win.h on a host with
 * slash-separated paths. A module is loaded from RESOURCE_MODULE, its handle is used to read
 * strings and its file name, and it is then released once per load. Error codes are read straight
 * after the failing call, before another call can replace them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/ht_string.h"
#include "host/win.h"

namespace {

TEST(Modules, LoadsAModuleAndReadsItsStrings) {
    HMODULE m = LoadLibraryW(HT_Utf16(RESOURCE_MODULE).c_str());
    ASSERT_NE(nullptr, m) << HT_Module_Load_Error();
    char16_t text[64];
    EXPECT_EQ(28, LoadStringW(m, 104, text, 64));
    EXPECT_EQ(u"Error opening output stream.", std::u16string(text));
    // Six units hold five characters and the terminator, so the 28-character text comes back as
    // "Error" with a return of 5.
    EXPECT_EQ(5, LoadStringW(m, 104, text, 6));  // cut to the buffer
    EXPECT_EQ(u"Error", std::u16string(text));
    EXPECT_EQ(0, LoadStringW(m, 9999, text, 64));

    char16_t path[1024];
    DWORD n = GetModuleFileNameW(m, path, 1024);
    EXPECT_TRUE(HT_Utf8(std::u16string_view(path, n)).ends_with("/TRV8_x64_10Res.dll"));
    // A path that does not fit returns the buffer size, 4, and stores three characters plus a
    // terminator. The last error tells this apart from a path that fits.
    EXPECT_EQ(4u, GetModuleFileNameW(m, path, 4));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(3u, std::u16string(path).size());

    EXPECT_EQ(m, LoadLibraryW(HT_Utf16(RESOURCE_MODULE).c_str()));  // loaded once, counted twice
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_TRUE(FreeLibrary(m));
    // Two loads allow two releases; a third finds no reference left and must report failure.
    EXPECT_FALSE(FreeLibrary(m));
}

TEST(Modules, MissingModuleFailsWithTheLoadersReason) {
    EXPECT_EQ(nullptr, LoadLibraryW(u"/nonexistent/TRV8_x64_10Res.dll"));
    EXPECT_EQ(ERROR_MOD_NOT_FOUND, GetLastError());
    EXPECT_NE(std::string::npos, HT_Module_Load_Error().find("/nonexistent/TRV8_x64_10Res.dll"));
}

TEST(Modules, AModuleFoundByItsNameIsTheFileThatWasLoaded) {
    // A directory without the module: the name is found along the host's library path.
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path();
    std::filesystem::current_path(elsewhere);
    HMODULE m = LoadLibraryW(u"TRV8_x64_10Res.dll");
    // Restored before the skip below can leave the test, because the current directory belongs to
    // the whole process.
    std::filesystem::current_path(home);
    if (!m) GTEST_SKIP() << "the library path does not lead to the module: " << HT_Module_Load_Error();
    char16_t path[1024];
    DWORD n = GetModuleFileNameW(m, path, 1024);
    EXPECT_EQ(std::filesystem::canonical(RESOURCE_MODULE).string(), HT_Utf8(std::u16string_view(path, n)));
    EXPECT_TRUE(FreeLibrary(m));
}

TEST(Modules, ProgramModuleIsTheExecutable) {
    char16_t path[1024];
    DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    EXPECT_TRUE(HT_Utf8(std::u16string_view(path, n)).ends_with("/test_host"));
    EXPECT_EQ(HT_Module_Of_Address(reinterpret_cast<const void*>(&GetLastError)),
              HT_Module_Of_Address(reinterpret_cast<const void*>(&LoadStringW)));
}

TEST(MessageBox, PrintsToStandardErrorWithoutAWindowSystem) {
    testing::internal::CaptureStderr();
    MessageBoxW(nullptr, u"リソースＤＬＬが不明です: TRV8_x64_10Res.dll", nullptr, MB_OK);
    EXPECT_EQ("リソースＤＬＬが不明です: TRV8_x64_10Res.dll\n", testing::internal::GetCapturedStderr());
}

}  // namespace
