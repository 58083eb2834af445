/*
 * Loads plotter models from a text file into a host definition and checks both the values filled
 * in and the messages for bad input. A test writes the text to a temporary file, prepares a
 * definition with empty parts, calls the loader for one model, then reads the parts back. Named
 * sets at the top level of the file supply media sizes and colour modes that a model refers to by
 * name. Errors arrive as exceptions whose text starts with the file path and, where one is known,
 * the line and column.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/errors.h"
#include "host/pm_caps_loader.h"

namespace {

namespace fs = std::filesystem;

// Small refers to its media and colour sets by name and has a configuration, while Inline writes
// the sets in place and has none, so the two models cover both forms. The sets come after the
// models that use them, which means a reference must be resolved against the whole file, not just
// the part already read.
constexpr std::string_view sample =
    "DPIA_directory {\n"
    "    Small {\n"
    "        descriptor = \"F|Small\"\n"
    "        capabilities {\n"
    "            custom {\n"
    "                Device_ID = 4\n"
    "                Label = \"text\"\n"
    "            }\n"
    "            media_sizes = \"Common\"\n"
    "            physical_pens = 8\n"
    "            res_color_mem = \"Mono\"\n"
    "        }\n"
    "        configuration {\n"
    "            custom {\n"
    "                Device_ID = 4\n"
    "                UserCode = \"1234\"\n"
    "                Gamma = 2.5\n"
    "            }\n"
    "            media {\n"
    "                size = \"A4_縦\"\n"
    "                source = \"P3\"\n"
    "                type = \"Roll_Standard5\"\n"
    "                copies = 2\n"
    "                printable_area = 0, 200, 5, 287.5\n"
    "                orientation = 0\n"
    "            }\n"
    "            res_color_mem {\n"
    "                name = \"Mono_600\"\n"
    "                color_mode = 2\n"
    "                color_code = 4\n"
    "                resolution = 600, 300\n"
    "                quality_color = 3\n"
    "                quality_bitonal = 5\n"
    "                raster_detail = 70\n"
    "                merge = 0\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "    Inline {\n"
    "        capabilities {\n"
    "            custom {\n"
    "                Device_ID = 5\n"
    "            }\n"
    "            media_sizes {\n"
    "                Wide = 1000, 2000\n"
    "            }\n"
    "            res_color_mem {\n"
    "                Color {\n"
    "                    kind = 0\n"
    "                    count = 1\n"
    "                }\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "Media_Sets {\n"
    "    Common {\n"
    "        A4_縦 = 210, 297\n"
    "    }\n"
    "}\n"
    "Res_Color_Mem_Sets {\n"
    "    Mono {\n"
    "        Mono_600 {\n"
    "            kind = 3\n"
    "            count = 1\n"
    "            depth_code = 2\n"
    "        }\n"
    "    }\n"
    "}\n";

// A host definition with every part present and empty.
HT_Smart_Pointer<HT_Std_Plotter_Definition> empty_definition() {
    // The parts are attached before loading because the tests expect the loader to fill existing
    // objects; some even hold a reference to a part across the call.
    HT_Std_Plotter_Class_Factory f;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> d(new HT_Std_Plotter_Definition(nullptr));
    auto caps = f.HD_Create_Plotter_Capabilities(u"", u"", u"");
    caps->set_media_capabilities(f.HD_Create_Media_Capabilities());
    caps->set_phys_pen_capabilities(f.HD_Create_Pen_Capabilities());
    caps->set_res_color_mem_capabilities(f.HD_Create_ResColorMem_Capabilities());
    caps->set_custom_capabilities(f.HD_Create_Custom_Capabilities());
    auto config = f.HD_Create_Plotter_Configuration(u"", u"", u"");
    config->set_media_configuration(f.HD_Create_Media_Configuration());
    config->set_res_color_mem_configuration(f.HD_Create_ResColorMem_Configuration());
    config->set_custom_configuration(f.HD_Create_Custom_Configurations());
    d->set_plotter_capabilities(caps);
    d->set_plotter_configuration(config);
    return d;
}

class CapsLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by the tests of one process, which run in turn, each creating the directory and
        // removing it at the end. The process id keeps parallel processes apart.
        dir = fs::temp_directory_path() / ("trv8_caps_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = write(sample);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::u16string write(std::string_view text) {
        // The stream is a temporary, so it is closed and its text is on disk before the path is
        // returned. The file name is fixed, so each call replaces the text written before,
        // including the sample from SetUp.
        std::ofstream(dir / "m.DRC", std::ios::binary) << text;
        return HT_Utf16((dir / "m.DRC").string());
    }
    // The message of the loader's exception for the model "M" of `text`.
    std::string load_error(std::string_view text, std::u16string_view model = u"M") {
        std::u16string file = write(text);
        // A new definition for each text, so values stored before an error cannot affect the next
        // case.
        auto definition = empty_definition();
        try {
            loader.load_model(file.c_str(), model, *definition);
        } catch (const HT_Exception& e) {
            std::string message = HT_Utf8(e.message());
            std::string prefix = HT_Utf8(file);
            // Swaps the temporary path for the bare file name, so expected messages do not depend
            // on the machine or process. A message without that prefix is returned whole, which
            // makes the comparison fail visibly.
            return message.starts_with(prefix) ? "m.DRC" + message.substr(prefix.size()) : message;
        }
        // Returned when loading succeeds, so a text that should be refused shows up as a mismatch
        // instead of passing.
        return "no error";
    }

    fs::path dir;
    std::u16string path;
    PM_DRC_Caps_Loader loader{nullptr};
};

TEST_F(CapsLoader, FillsCapabilitiesFromNamedSets) {
    auto d = empty_definition();
    loader.load_model(path.c_str(), u"Small", *d);
    HT_Std_Plotter_Capabilities& caps = *d->get_plotter_capabilities();
    EXPECT_EQ(4, caps.get_custom_capabilities()->find(u"Device_ID")->get_long());
    auto* label = dynamic_cast<HT_Std_String_Custom_Data*>(caps.get_custom_capabilities()->find(u"Label")->get_data());
    // The dynamic cast gives null when the item holds another type. ASSERT then ends the test
    // before the pointer is used, which EXPECT would not do.
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(u"text", label->get_string());
    const HT_Media_Size* a4 = caps.get_media_capabilities()->find_size(u"A4_縦");
    ASSERT_NE(nullptr, a4);
    // Exact comparison works here because whole numbers of this size have an exact float form.
    EXPECT_EQ(210.0f, a4->x);
    EXPECT_EQ(297.0f, a4->y);
    // The file's 8 pens lie below the cap of 16, so the file's own number is returned.
    EXPECT_EQ(8, caps.get_phys_pen_capabilities()->pen_count(16));
    const HT_ResColorMem_Entry* mono = caps.get_res_color_mem_capabilities()->find(u"Mono_600");
    ASSERT_NE(nullptr, mono);
    EXPECT_EQ(3, mono->kind_code);
    EXPECT_EQ(1, mono->count);
    EXPECT_EQ(2, mono->depth_code);
}

TEST_F(CapsLoader, FillsTheConfigurationKeepingItemsItDoesNotName) {
    auto d = empty_definition();
    // Taken before the load and read after it, so the test also requires the loader to update this
    // object and not put a new one in its place.
    HT_Std_Custom_Configurations& items = *d->get_plotter_configuration()->get_custom_configuration();
    items.set(u"Merge_Control", HT_Make<HT_Std_Boolean_Custom_Data>(true));
    // Starts at 0 so that the 4 read later can only have come from the file, while Merge_Control
    // is absent from the file and must survive the load.
    items.set(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(0));
    loader.load_model(path.c_str(), u"Small", *d);

    EXPECT_EQ(4, HT_Custom_Long(items.find(u"Device_ID")->get_data()));
    EXPECT_NE(nullptr, items.find(u"Merge_Control"));
    auto* code = dynamic_cast<HT_Std_String_Custom_Data*>(items.find(u"UserCode")->get_data());
    ASSERT_NE(nullptr, code);
    EXPECT_EQ(u"1234", code->get_string());
    // The kind of custom value follows from how it is written: 4 becomes a long, "1234" in quotes
    // a string although it is all digits, and 2.5 a double.
    auto* gamma = dynamic_cast<HT_Std_Double_Custom_Data*>(items.find(u"Gamma")->get_data());
    ASSERT_NE(nullptr, gamma);
    EXPECT_EQ(2.5, gamma->get_double());

    const HT_Media_Configuration& media = *d->get_plotter_configuration()->get_media_configuration();
    EXPECT_EQ(u"A4_縦", media.size_name);
    EXPECT_EQ(u"P3", media.source_name);
    EXPECT_EQ(u"Roll_Standard5", media.media_type_name);
    EXPECT_EQ(2, media.copies);
    // The order is x-min, x-max, y-min, y-max, so the area runs from 0 to 200 across and from 5 to
    // 287.5 along.
    EXPECT_EQ((std::array<float, 4>{0, 200, 5, 287.5f}), media.printable_area);
    EXPECT_FALSE(media.orientation);

    const HT_ResColorMem_Configuration& rcm = *d->get_plotter_configuration()->get_res_color_mem_configuration();
    EXPECT_EQ(u"Mono_600", rcm.name);
    // One name in the file fills two fields, the requested name and the name within the current
    // entry; both have to agree after a load.
    EXPECT_EQ(u"Mono_600", rcm.current.name);
    EXPECT_EQ(2, rcm.current.color_mode);
    EXPECT_EQ(4, rcm.current.color_code);
    EXPECT_EQ(600.0f, rcm.current.resolution[0]);
    // The two numbers are kept in file order, 600 first and 300 second, so unequal values reveal a
    // swap.
    EXPECT_EQ(300.0f, rcm.current.resolution[1]);
    EXPECT_EQ(3, rcm.quality_color);
    EXPECT_EQ(5, rcm.quality_bitonal);
    EXPECT_EQ(70, rcm.raster_detail);
    EXPECT_FALSE(rcm.merge);
}

TEST_F(CapsLoader, SetsMayBeGivenInPlace) {
    auto d = empty_definition();
    loader.load_model(path.c_str(), u"Inline", *d);
    EXPECT_NE(nullptr, d->get_plotter_capabilities()->get_media_capabilities()->find_size(u"Wide"));
    const HT_ResColorMem_Entry* color = d->get_plotter_capabilities()->get_res_color_mem_capabilities()->find(u"Color");
    ASSERT_NE(nullptr, color);
    // depth_code may be left out. The field is optional, so an omitted code stays distinct from a
    // code of 0.
    EXPECT_FALSE(color->depth_code.has_value());
    EXPECT_EQ(u"", d->get_plotter_configuration()->get_media_configuration()->size_name);  // no configuration given
}

TEST_F(CapsLoader, ListsAndFindsModels) {
    // Models are listed in file order, not alphabetically, or Inline would come first.
    EXPECT_EQ((std::vector<std::u16string>{u"Small", u"Inline"}), loader.model_names(path.c_str()));
    EXPECT_EQ(u"Inline", loader.find_model(path.c_str(), u"Device_ID", 5));
    // No model carries 6, and a failed search returns an empty name instead of throwing.
    EXPECT_EQ(u"", loader.find_model(path.c_str(), u"Device_ID", 6));
    EXPECT_EQ(u"", loader.find_model(path.c_str(), u"Label", 0));  // a text is no integer
}

std::string model(std::string_view body) { return "DPIA_directory {\nM {\n" + std::string(body) + "}\n}\n"; }

TEST_F(CapsLoader, RefusesWhatItCannotUseAtItsPlace) {
    // A bad value is reported at the value and an unknown name at the name. In "printable_area =
    // 0, 5, 0, "x"" the values start at column 18 and the text is at column 27, so the message
    // says 27; with a wrong number of values it points at the first, column 18. A node where a
    // value belongs is reported at its name, column 1. Errors about something absent from the
    // whole file have no position.
    const std::pair<std::string, std::string_view> cases[] = {
        {model("colour = 1\n"),
         "m.DRC:3:1: colour: unknown name (expected one of: descriptor, info, capabilities, configuration)"},
        {model("capabilities = 1\n"), "m.DRC:3:16: capabilities: expected a node, found the integer 1"},
        {model("configuration {\nmedia {\ncopies = 0\n}\n}\n"),
         "m.DRC:5:10: copies: expected an integer from 1 to 999, found the integer 0"},
        {model("configuration {\nmedia {\nsource = \"P22\"\n}\n}\n"),
         "m.DRC:5:10: source: expected a source name from \"P0\" to \"P21\""},
        {model("configuration {\nmedia {\nprintable_area = 0, 584, 0\n}\n}\n"),
         "m.DRC:5:18: printable_area: expected 4 numbers from 0 to 10000, found 3 values"},
        {model("configuration {\nmedia {\nprintable_area = 10, 5, 0, 1\n}\n}\n"),
         "m.DRC:5:18: printable_area: expected x-min below x-max and y-min below y-max"},
        {model("configuration {\nmedia {\nprintable_area = 0, 5, 0, \"x\"\n}\n}\n"),
         "m.DRC:5:27: printable_area: expected 4 numbers from 0 to 10000, found a text"},
        {model("configuration {\nres_color_mem {\nmerge = 2\n}\n}\n"),
         "m.DRC:5:9: merge: expected an integer from 0 to 1, found the integer 2"},
        {model("configuration {\nres_color_mem {\nname = 5\n}\n}\n"),
         "m.DRC:5:8: name: expected a quoted text, found the integer 5"},
        {model("configuration {\nres_color_mem {\nresolution = 600, 0.5\n}\n}\n"),
         "m.DRC:5:19: resolution: expected 2 numbers from 1 to 4800, found 0.5"},
        {model("configuration {\ncustom {\nFlag {\n}\n}\n}\n"), "m.DRC:5:1: Flag: expected one value, found a node"},
        {model("configuration {\ncustom {\nPair = 1, 2\n}\n}\n"),
         "m.DRC:5:8: Pair: expected one value, found 2 values"},
        {model("capabilities {\nmedia_sizes = \"Nope\"\n}\n"),
         "m.DRC:4:15: media_sizes: no set \"Nope\" in \\Media_Sets"},
        {model("capabilities {\nmedia_sizes = 5\n}\n"),
         "m.DRC:4:15: media_sizes: expected a node or the quoted name of a set in \\Media_Sets, found the integer 5"},
        {model("capabilities {\nmedia_sizes {\nA4 = 210\n}\n}\n"),
         "m.DRC:5:6: A4: expected 2 numbers from 1 to 10000, found the integer 210"},
        {model("capabilities {\nres_color_mem {\nMono_600 = 3\n}\n}\n"),
         "m.DRC:5:12: Mono_600: expected a node, found the integer 3"},
        {model("capabilities {\nres_color_mem {\nMono_600 {\ndepth = 2\n}\n}\n}\n"),
         "m.DRC:6:1: depth: unknown name (expected one of: kind, count, depth_code)"},
        {model("capabilities {\nphysical_pens = -1\n}\n"),
         "m.DRC:4:17: physical_pens: expected an integer from 0 to 2147483647, found the integer -1"},
        {"Other {\n}\n", "m.DRC: no node \\DPIA_directory"},
        {"DPIA_directory {\n}\n", "m.DRC: no model \"M\" in \\DPIA_directory"},
        {"DPIA_directory {\nM = 1\n}\n", "m.DRC: no model \"M\" in \\DPIA_directory"},
        {"DPIA_directory {\n",
         "m.DRC:2:1: expected '}' to close \"DPIA_directory\" (opened at line 1), found the end of the file"},
    };
    // The messages are compared whole, so a change of wording, range or position in the loader
    // needs the matching row changed too.
    for (const auto& [text, message] : cases) EXPECT_EQ(message, load_error(text)) << text;
}

TEST(ModelDataPath, ReplacesTheExtensionOfTheFileName) {
    // Only the part after the last dot of the file name is replaced, so a.b.hdi becomes a.b.DRC.
    // The dot in the directory v1.2 does not count, and driver gets the extension appended. Both
    // slash and backslash paths are accepted, as is a bare name without a directory.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"/opt/trv8/TRV8_x64_10.hdi", u"/opt/trv8/TRV8_x64_10.DRC"},
        {u"/opt/a.b.hdi", u"/opt/a.b.DRC"},
        {u"/opt/v1.2/driver", u"/opt/v1.2/driver.DRC"},
        {u"C:\\drivers\\TRV8_x64_10.hdi", u"C:\\drivers\\TRV8_x64_10.DRC"},
        {u"test_description", u"test_description.DRC"},
    };
    for (auto [module, data] : cases) EXPECT_EQ(data, PM_Model_Data_Path(module));
}

}  // namespace
