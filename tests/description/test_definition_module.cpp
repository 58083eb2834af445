// The definition as the host gets it: through the class factory that a copy of the driver
// module exports, with the resource module beside it and a model data file of the test's making.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/class_factory.h"
#include "host/errors.h"

namespace {

namespace fs = std::filesystem;

// What a construction gave, copied out while the module is still loaded.
struct Outcome {
    // Stays false when the module gives no factory, when the definition is null and when the
    // construction throws.
    bool built = false;
    // Set only when an HT_Error was caught. An empty value together with a filled text therefore
    // means the host's own exception.
    std::optional<int> message;  // an HT_Error's
    std::u16string expression, location, revision, text;
    std::vector<std::u16string> arguments;
    std::u16string suffix, locale, driver_path, family, model, family_information, model_information;
};

// Gives each test a private directory with a fresh copy of both modules, loads the driver from
// there and looks up its factory function. The model data file is left out on purpose: a test
// writes or copies it before it calls construct, or goes without.
class ModuleDefinition : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("trv8_definition_" + std::to_string(::getpid()));
        // Has to exist before the next line, because canonical fails on a path that is not there.
        fs::create_directories(dir);
        dir = fs::canonical(dir);  // the module knows itself by its resolved path
        // Overwriting lets a run succeed even if an earlier one with the same process number left
        // its files behind.
        fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi", fs::copy_options::overwrite_existing);
        fs::copy_file(RESOURCE_MODULE, dir / "TRV8_x64_10Res.dll", fs::copy_options::overwrite_existing);
        module = LoadLibraryW(HT_Utf16((dir / "TRV8_x64_10.hdi").string()).c_str());
        ASSERT_NE(nullptr, module) << HT_Module_Load_Error();
        get_factory =
            reinterpret_cast<HT_Get_Plotter_Class_Factory_Fn>(GetProcAddress(module, "HT_Get_Plotter_Class_Factory"));
        ASSERT_NE(nullptr, get_factory);
    }
    void TearDown() override {
        // Runs even when SetUp stopped at a fatal check, so the module may still be null. It is
        // unloaded before its file is removed.
        if (module) FreeLibrary(module);
        fs::remove_all(dir);
    }

    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement and construct can read it at once. Binary mode keeps the line ends as given.
    void write_model_data(std::string_view text) { std::ofstream(dir / "TRV8_x64_10.DRC", std::ios::binary) << text; }
    void install_shipped_model_data() {
        fs::copy_file(MODEL_DATA, dir / "TRV8_x64_10.DRC", fs::copy_options::overwrite_existing);
    }

    // Makes one definition through the exported factory and turns every result into plain data, so
    // the tests need no try blocks. A driver error fills message, expression, location and
    // revision; a host exception fills text and arguments.
    Outcome construct() {
        Outcome out;
        HT_Std_Plotter_Class_Factory* factory = get_factory();
        if (!factory) return out;
        try {
            // Declared inside the try block so that the definition is released before the factory
            // is deleted, and while the module that holds its code is still loaded.
            HT_Smart_Pointer<HT_Plotter_Definition> definition =
                factory->HD_Create_Plotter_Definition(HT_Make<HT_Error_Handler>());
            out.built = definition != nullptr;
            if (definition) describe(*definition, out);
        } catch (const HT_Error& e) {
            out.message = e.message_id();
            out.expression = e.expression();
            out.location = e.location();
            out.revision = e.revision();
        } catch (const HT_Exception& e) {
            out.text = e.message();
            for (std::size_t i = 0; i < e.argument_count(); ++i) out.arguments.push_back(e.argument(i));
        }
        // Placed after the handlers, so the factory is deleted after a success as well as after
        // either kind of exception.
        delete factory;
        return out;
    }

    // Copies the texts out, because the definition they belong to ends with the try block in
    // construct. It needs at least one family and one model.
    static void describe(const HT_Plotter_Definition& definition, Outcome& out) {
        const HT_Meta_Capabilities& meta = *definition.get_meta_capabilities();
        out.suffix = meta.description_suffix;
        out.driver_path = meta.driver_path;
        out.locale = meta.models.at(0)->locale_text;
        out.family = meta.families.at(0)->name;
        out.model = meta.models.at(0)->name;
        out.family_information = meta.families.at(0)->information;
        out.model_information = meta.models.at(0)->information;
    }

    fs::path dir;
    HMODULE module = nullptr;
    HT_Get_Plotter_Class_Factory_Fn get_factory = nullptr;
};

TEST_F(ModuleDefinition, DescribesTheModuleAndItsFirstModel) {
    install_shipped_model_data();
    Outcome out = construct();
    // Prints both error texts on failure, since either kind of exception may have stopped the
    // construction and the other text is then empty.
    ASSERT_TRUE(out.built) << HT_Utf8(out.expression) << HT_Utf8(out.text);
    EXPECT_EQ(u" - by KESTRELGRAPHIX", out.suffix);
    EXPECT_EQ(u"4B00409", out.locale);
    EXPECT_EQ(HT_Utf16((dir / "TRV8_x64_10.hdi").string()), out.driver_path);
    EXPECT_EQ(u"TRV8", out.family);
    EXPECT_EQ(u"TRV8 3000", out.model);
    EXPECT_EQ(u"KESTRELGRAPHIX TRV8 wide-format LED printers", out.family_information);
}

TEST_F(ModuleDefinition, WithoutModelDataFileConstructionFails) {
    // No data file has been written, and the directory was filled for this test alone, so none can
    // be left from another test.
    Outcome out = construct();
    EXPECT_FALSE(out.built);
    EXPECT_EQ(103, out.message);
    EXPECT_EQ(u"DRC File", out.expression);
    EXPECT_EQ(u"HT_HPGL2_Plotter_Definition::initMetaCaps", out.location);
    EXPECT_EQ(u"$Workfile: hpgl2pldef $ $Revision: 45 $", out.revision);
}

TEST_F(ModuleDefinition, ModelDataWithoutUsableFirstEntryFails) {
    // The first three cases have no usable entry: an empty directory, a directory that starts with
    // a plain value although a block follows, and no DPIA_directory at all. The other five reach
    // an entry whose descriptor or info is missing or does not split into exactly two parts at
    // "|". Faults in info are reported as "descriptor" too: "a|b|c" gives three parts, and 5 is no
    // text.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"DPIA_directory {\n}\n", u"node_name"},
        {"DPIA_directory {\n    first = \"TRV8|TRV8 3000\"\n    M {\n    }\n}\n", u"node_name"},
        {"Other {\n}\n", u"node_name"},
        {"DPIA_directory {\n    M {\n        info = \"a|b\"\n    }\n}\n", u"descriptor"},
        {"DPIA_directory {\n    M {\n        descriptor = \"TRV8 3000\"\n        info = \"a|b\"\n    }\n}\n",
         u"descriptor"},
        {"DPIA_directory {\n    M {\n        descriptor = \"TRV8|TRV8 3000\"\n    }\n}\n", u"descriptor"},
        {"DPIA_directory {\n    M {\n        descriptor = \"TRV8|TRV8 3000\"\n        info = \"a|b|c\"\n    }\n}\n",
         u"descriptor"},
        {"DPIA_directory {\n    M {\n        descriptor = \"TRV8|3000\"\n        info = 5\n    }\n}\n", u"descriptor"},
    };
    for (const auto& [text, expression] : cases) {
        // Replaces the text of the previous case, as opening the stream for writing empties the
        // file.
        write_model_data(text);
        Outcome out = construct();
        EXPECT_FALSE(out.built) << text;
        EXPECT_EQ(103, out.message) << text;
        EXPECT_EQ(expression, out.expression) << text;
        EXPECT_EQ(u"HT_HPGL2_Plotter_Definition::initMetaCaps", out.location) << text;
    }
}

TEST_F(ModuleDefinition, NamesAreTakenFromTheFirstEntryOnly) {
    // The second entry has no "|" in its descriptor, which would stop the construction if it were
    // read. A successful build thus shows that reading ends with the first entry.
    write_model_data(
        "DPIA_directory {\n"
        "    One {\n"
        "        descriptor = \"Family|Model one\"\n"
        "        info = \"About the family|About model one\"\n"
        "    }\n"
        "    Two {\n"
        "        descriptor = \"broken\"\n"
        "    }\n"
        "}\n");
    Outcome out = construct();
    ASSERT_TRUE(out.built);
    EXPECT_EQ(u"Family", out.family);
    EXPECT_EQ(u"Model one", out.model);
    EXPECT_EQ(u"About the family", out.family_information);
    EXPECT_EQ(u"About model one", out.model_information);
}

TEST_F(ModuleDefinition, MalformedModelDataPassesTheReadersExceptionWithTheLocation) {
    // The text also lacks its closing braces, but the unquoted value comes first and is what gets
    // reported.
    write_model_data("DPIA_directory {\n    M {\n        descriptor = TRV8\n");
    Outcome out = construct();
    EXPECT_FALSE(out.built);
    EXPECT_FALSE(out.message.has_value());  // the host's exception, not a driver error
    std::u16string file = HT_Utf16((dir / "TRV8_x64_10.DRC").string());
    EXPECT_EQ(file + u":3:22: expected a value (a number or a quoted text), found 'T'", out.text);
    // The location is the only argument, so it was added once on the way up.
    EXPECT_EQ(std::vector<std::u16string>{u"HT_HPGL2_Plotter_Definition::initMetaCaps"}, out.arguments);
}

}  // namespace
