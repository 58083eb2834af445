/*
 * Checks the host's version calls against a resource built into the test program itself. The first
 * test follows the usual order: ask for the size, fill a block of that size, then query the
 * translation list in it. The others cover files that hold no such resource and a block whose list
 * is empty.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/ht_string.h"
#include "host/win.h"

namespace {

// This test program's own version information, read back from its file.
constexpr std::uint32_t translations[] = {0x04B00409, 0x04E40411};
// Two translations of four bytes each, which is why the query below must report 8 bytes.
HT_VERSION_RESOURCE const HT_Version_Resource version = HT_Make_Version_Resource(translations);

std::u16string program_path() {
    char16_t path[4096];
    DWORD n = GetModuleFileNameW(nullptr, path, 4096);
    return std::u16string(path, n);
}

TEST(VersionInformation, TheTranslationListComesFromTheModuleFile) {
    std::u16string path = program_path();
    // Starts at a value other than 0 so that the check shows the call really writes it.
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_EQ(sizeof(HT_Version_Resource), size);
    EXPECT_EQ(0u, handle);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), handle, size, block.data()));
    void* list = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &list, &bytes));
    ASSERT_EQ(8u, bytes);
    EXPECT_EQ(0x04B00409u, static_cast<std::uint32_t*>(list)[0]);
    EXPECT_EQ(0x04E40411u, static_cast<std::uint32_t*>(list)[1]);
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileVersion", &list, &bytes));
    // One byte too few must fail outright and set the error, not fill the block in part.
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), handle, size - 1, block.data()));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST(VersionInformation, FilesWithoutItAnswerNothing) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("trv8_version_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "text.hdi") << "not a module";
    // The literal is split because a hex escape takes as many hex digits as follow, and the E
    // would be read as one. The file has the first four bytes of an ELF module and then ends.
    std::ofstream(dir / "short.hdi") << "\x7F"
                                        "ELF";
    const std::u16string files[] = {
        HT_Utf16(RESOURCE_MODULE),  // a module that declares none
        HT_Utf16((dir / "text.hdi").string()),
        HT_Utf16((dir / "short.hdi").string()),
        HT_Utf16((dir / "missing.hdi").string()),
    };
    for (const std::u16string& file : files) {
        DWORD handle = 0;
        EXPECT_EQ(0u, GetFileVersionInfoSizeW(file.c_str(), &handle)) << HT_Utf8(file);
        EXPECT_EQ(ERROR_RESOURCE_DATA_NOT_FOUND, GetLastError());
        HT_Version_Resource block{};
        EXPECT_FALSE(GetFileVersionInfoW(file.c_str(), 0, sizeof block, &block));
    }
    fs::remove_all(dir);
}

TEST(VersionInformation, AnEmptyTranslationListIsNoList) {
    // Zeroed, so it holds no translations; the query must fail instead of returning a list of 0
    // bytes.
    HT_Version_Resource empty{};
    void* list = nullptr;
    UINT bytes = 0;
    EXPECT_FALSE(VerQueryValueW(&empty, u"\\VarFileInfo\\Translation", &list, &bytes));
}

}  // namespace
