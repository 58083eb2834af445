/*
 * Checks how the driver module finds, loads and releases the resource module that lies beside it.
 * The path rule is tested alone on strings; the other load tests use real files through
 * LoadLibraryW and FreeLibrary. A fixture copies just the driver into a temporary folder, so a
 * load fails there until the test adds the resource file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/errors.h"
#include "host/ht_string.h"
#include "host/renderer.h"
#include "module/startup.h"

namespace {

namespace fs = std::filesystem;

// Only the last dot counts, so a.b.hdi keeps "a.b". A path without a dot loses everything, folder
// included, and leaves the bare name Res.dll.
TEST(ResourceModulePath, CutBeforeTheLastDot) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/opt/trv8/TRV8_x64_10.hdi", u"/opt/trv8/TRV8_x64_10Res.dll"},
        {u"/opt/a.b.hdi", u"/opt/a.bRes.dll"},
        {u"/opt/driver", u"Res.dll"},
    };
    for (const auto& [module, resource] : cases) EXPECT_EQ(resource, trv8_resource_module_path(module));
}

TEST(ModuleStartup, LoadsTheResourceModuleBesideIt) {
    HMODULE module = LoadLibraryW(HT_Utf16(DRIVER_MODULE).c_str());
    ASSERT_NE(nullptr, module) << HT_Module_Load_Error();
    auto create = reinterpret_cast<HD_Create_Plotter_Device_Fn>(GetProcAddress(module, "HD_Create_Plotter_Device"));
    ASSERT_NE(nullptr, create);

    // An error raised inside the module carries the resource module, whose table has its text.
    HT_Plotter_Device_Data* device = create();
    ASSERT_NE(nullptr, device);
    device->reference();
    try {
        device->begin_picture_all({u"doc"});  // no I/O bound yet
        ADD_FAILURE() << "begin_picture without output must fail";
    } catch (const HT_Error& e) {
        EXPECT_EQ(104, e.message_id());
        EXPECT_EQ(u"Error opening output stream.", e.message_text());
        char16_t path[1024];
        DWORD n = GetModuleFileNameW(e.module(), path, 1024);
        EXPECT_TRUE(HT_Utf8(std::u16string_view(path, n)).ends_with("/TRV8_x64_10Res.dll"));
    }
    // The device's code lives in the module, so it must be released before the module is freed.
    device->release();
    EXPECT_TRUE(FreeLibrary(module));
}

// The process id in the folder name keeps test processes running side by side apart. Tests in one
// process share the name, so TearDown must remove the folder, or the next test would find a
// resource module already there.
class ModuleWithoutResources : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trv8_module_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi", fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A failed load must leave nothing behind that blocks a later one: the same path is loaded again
// once the resource module is present.
TEST_F(ModuleWithoutResources, RefusesToLoadAndSaysWhy) {
    testing::internal::CaptureStderr();
    HMODULE module = LoadLibraryW(HT_Utf16((dir / "TRV8_x64_10.hdi").string()).c_str());
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, module);
    EXPECT_EQ(ERROR_DLL_INIT_FAILED, GetLastError());
    EXPECT_EQ("リソースＤＬＬが不明です: TRV8_x64_10Res.dll\n", shown);

    // With the resource module beside it, the same file loads.
    fs::copy_file(RESOURCE_MODULE, dir / "TRV8_x64_10Res.dll");
    module = LoadLibraryW(HT_Utf16((dir / "TRV8_x64_10.hdi").string()).c_str());
    EXPECT_NE(nullptr, module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleWithoutResources, LoadsFromBelowAFolderPathLongerThan260Characters) {
    // Folders of 60 characters are added until the path has at least 600, so each name stays short
    // while the whole exceeds a 260-character buffer.
    fs::path deep = dir;
    while (deep.string().size() < 600) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    fs::copy_file(DRIVER_MODULE, deep / "TRV8_x64_10.hdi");
    fs::copy_file(RESOURCE_MODULE, deep / "TRV8_x64_10Res.dll");
    testing::internal::CaptureStderr();
    HMODULE module = LoadLibraryW(HT_Utf16((deep / "TRV8_x64_10.hdi").string()).c_str());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    ASSERT_NE(nullptr, module) << HT_Module_Load_Error();
    EXPECT_TRUE(FreeLibrary(module));
}

// The application object is fresh, so ExitInstance must cope with having no resource module to
// free.
TEST(ApplicationExit, ReleasesOnlyWhatWasLoaded) {
    CMfcdll1App app;
    EXPECT_EQ(0, app.ExitInstance());  // nothing loaded: nothing released
}

}  // namespace
