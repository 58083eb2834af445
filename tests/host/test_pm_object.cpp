/*
 * Exercises PM_Object as a tree of nodes and properties reached by paths, and the splitting of
 * compound texts. The fixture loads one sample text before each of its tests, which then iterate
 * over children, ask for sizes, copy values out and look up paths. Loading from disk is tested
 * apart, with real files in a temporary directory and a helper that returns the message of a
 * refused load.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/errors.h"
#include "host/pm_object.h"

namespace {

// The sizes property mixes an integer, a real and a text, and TRV8_3100 is left empty on purpose:
// the tests need a joined value and a node without children.
constexpr std::string_view sample =
    "DPIA_directory {\n"
    "    first = 1\n"
    "    TRV8_3000 {\n"
    "        descriptor = \"TRV8|TRV8 3000\"\n"
    "        sizes = 594, 841.5, \"A1\"\n"
    "    }\n"
    "    TRV8_3100 {\n"
    "    }\n"
    "}\n";

class PropertyModel : public ::testing::Test {
protected:
    // Runs before each TEST_F on a new fixture object, so no test sees a model changed by another.
    // The separator is a single backslash.
    void SetUp() override { model.load_text(sample, "sample.DRC", u"\\"); }
    PM_Object model{nullptr};
};

TEST_F(PropertyModel, IteratorGivesChildrenInFileOrderWithTheirTypes) {
    auto children = model.newIterator(u"\\DPIA_directory", PM_Object::children);
    ASSERT_TRUE(children);
    // The names are copied into strings, so the comparison does not depend on how long a pointer
    // returned by nextNode stays valid.
    std::vector<std::pair<std::u16string, int>> seen;
    int type = 0;
    while (const char16_t* name = children->nextNode(&type)) seen.emplace_back(name, type);
    const std::vector<std::pair<std::u16string, int>> expected = {{u"first", PM_Iterator::node_type_property},
                                                                  {u"TRV8_3000", PM_Iterator::node_type_node},
                                                                  {u"TRV8_3100", PM_Iterator::node_type_node}};
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(nullptr, children->nextNode(&type));  // stays at the end
}

TEST_F(PropertyModel, IteratorNeedsANodeAndDepthOne) {
    EXPECT_TRUE(model.newIterator(u"\\", PM_Object::children));  // the root
    // A node without children still gets an iterator; only a property, an unknown path or another
    // depth gets none.
    EXPECT_TRUE(model.newIterator(u"\\DPIA_directory\\TRV8_3100", PM_Object::children));
    EXPECT_FALSE(model.newIterator(u"\\DPIA_directory\\first", PM_Object::children));  // a property
    EXPECT_FALSE(model.newIterator(u"\\Nowhere", PM_Object::children));
    EXPECT_FALSE(model.newIterator(u"\\DPIA_directory", 2));
    HT_Allocation_Faults::fail_after(0);
    // A failed allocation must come back as an empty result, not as an exception. EXPECT matters
    // here: a fatal ASSERT would return before clear() and leave the fault setting behind.
    EXPECT_FALSE(model.newIterator(u"\\DPIA_directory", PM_Object::children));
    HT_Allocation_Faults::clear();
}

TEST_F(PropertyModel, PropertySizesAreUtf16BytesWithoutTerminator) {
    // The whole value is the list joined with ", " and without quotes: 3 + 2 + 5 + 2 + 2 = 14
    // characters, 28 bytes. Index 3 is one past the last value.
    const std::pair<int, long> cases[] = {
        {PM_Object::whole_value, 2 * 14},  // "594, 841.5, A1"
        {0, 2 * 3},
        {1, 2 * 5},
        {2, 2 * 2},
        {3, -1},
        {-2, -1},
    };
    for (auto [index, size] : cases)
        EXPECT_EQ(size, model.getPropertySize(u"\\DPIA_directory\\TRV8_3000\\sizes", index)) << index;
    EXPECT_EQ(-1, model.getPropertySize(u"\\DPIA_directory\\TRV8_3000", PM_Object::whole_value));  // a node
    EXPECT_EQ(-1, model.getPropertySize(u"\\DPIA_directory\\TRV8_3000\\missing", PM_Object::whole_value));
}

TEST_F(PropertyModel, GetPropertyCopiesTheTextWhenItFits) {
    const char16_t* path = u"\\DPIA_directory\\TRV8_3000\\descriptor";
    char16_t exact[14];
    // Filled beforehand so that a character GetProperty fails to write shows up as '#'. The size
    // argument counts bytes: 14 characters need 28.
    std::fill(std::begin(exact), std::end(exact), u'#');
    ASSERT_TRUE(model.GetProperty(path, exact, 28, PM_Object::whole_value));
    EXPECT_EQ(u"TRV8|TRV8 3000", std::u16string(exact, 14));  // no room for a terminator: none written

    char16_t roomy[32];
    ASSERT_TRUE(model.GetProperty(path, roomy, sizeof roomy, PM_Object::whole_value));
    // The array was not initialised, so reading it up to a terminator works only if GetProperty
    // wrote one.
    EXPECT_EQ(u"TRV8|TRV8 3000", std::u16string(roomy));
    // 26 bytes is one character short: the call is refused, not answered with a cut text.
    EXPECT_FALSE(model.GetProperty(path, roomy, 26, PM_Object::whole_value));
    EXPECT_FALSE(model.GetProperty(u"\\DPIA_directory\\nothing", roomy, sizeof roomy, PM_Object::whole_value));
}

TEST_F(PropertyModel, PathsAcceptTheConfiguredSeparatorOnly) {
    // The leading separator may be left out, and the next line shows that a doubled one counts as
    // one. A path that goes on below a property finds nothing.
    EXPECT_NE(nullptr, model.find(u"DPIA_directory\\TRV8_3000\\descriptor"));
    EXPECT_NE(nullptr, model.find(u"\\DPIA_directory\\\\TRV8_3000"));
    EXPECT_EQ(nullptr, model.find(u"/DPIA_directory/TRV8_3000"));
    EXPECT_EQ(nullptr, model.find(u"\\DPIA_directory\\first\\deeper"));
    PM_Object slashed(nullptr);
    slashed.load_text(sample, "sample.DRC", u"/");
    EXPECT_NE(nullptr, slashed.find(u"/DPIA_directory/TRV8_3000/descriptor"));
}

// Also checks that a refused load leaves the model empty, with no half-built tree. Each call uses
// its own model, so nothing carries over between cases.
std::u16string load_error(const char16_t* path, int type, const char16_t* separator) {
    PM_Object model(nullptr);
    try {
        model.load(path, type, separator);
    } catch (const HT_Exception& e) {
        EXPECT_TRUE(model.root().entries.empty());
        return e.message();
    }
    return u"no error";
}

TEST(PropertyModelLoad, RefusesWhatItCannotRead) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("trv8_pm_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "bad.DRC") << "A {\n";
    std::ofstream(dir / "good.DRC") << "A = 1\n";
    std::u16string bad = HT_Utf16((dir / "bad.DRC").string());
    std::u16string good = HT_Utf16((dir / "good.DRC").string());
    std::u16string missing = HT_Utf16((dir / "missing.DRC").string());

    EXPECT_EQ(bad + u":2:1: expected '}' to close \"A\" (opened at line 1), found the end of the file",
              load_error(bad.c_str(), PM_Object::file_type_model_data, u"\\"));
    EXPECT_EQ(missing + u": the model data file cannot be read: No such file or directory",
              load_error(missing.c_str(), PM_Object::file_type_model_data, u"\\"));
    // A model data file that never ends, or is huge, is refused before it is read into memory.
    fs::create_symlink("/dev/zero", dir / "zero.DRC");
    // The link is followed: the message describes the device it leads to.
    std::u16string zero = HT_Utf16((dir / "zero.DRC").string());
    EXPECT_EQ(zero + u": the model data file cannot be read: not a regular file (a character device)",
              load_error(zero.c_str(), PM_Object::file_type_model_data, u"\\"));
    std::ofstream(dir / "huge.DRC").close();
    // Sets the size without writing 16 MiB of content; one byte over the limit is the smallest
    // size that must be refused.
    fs::resize_file(dir / "huge.DRC", PM_Object::max_file_bytes + 1);
    std::u16string huge = HT_Utf16((dir / "huge.DRC").string());
    EXPECT_EQ(huge + u": the model data file is refused: 16777217 bytes; files larger than 16777216 bytes (16 MiB) "
                     u"are refused",
              load_error(huge.c_str(), PM_Object::file_type_model_data, u"\\"));
    // From here on the file itself is good, so only the type or the separator can cause the
    // refusal. The final load with proper arguments confirms that.
    EXPECT_EQ(u"model data: file type 4 is not known (model data files are type 5)",
              load_error(good.c_str(), 4, u"\\"));
    EXPECT_EQ(u"model data: the path separator must be one character",
              load_error(good.c_str(), PM_Object::file_type_model_data, u"\\\\"));
    EXPECT_EQ(u"no error", load_error(good.c_str(), PM_Object::file_type_model_data, u"\\"));
    fs::remove_all(dir);
}

TEST(CompoundText, SplitsAtTheOneBar) {
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* first;
        const char16_t* second;
    };
    // Exactly one bar is needed, but either side of it may be empty.
    const Case cases[] = {
        {u"TRV8|TRV8 3000", true, u"TRV8", u"TRV8 3000"},
        {u"|model", true, u"", u"model"},
        {u"family|", true, u"family", u""},
        {u"no bar", false, u"-", u"-"},
        {u"a|b|c", false, u"-", u"-"},
        {u"", false, u"-", u"-"},
        {nullptr, false, u"-", u"-"},
    };
    for (const Case& c : cases) {
        // Both outputs start as "-", so a refused text must leave them untouched to pass.
        HT_String first(u"-"), second(u"-");
        EXPECT_EQ(c.ok, extract_compound_str_ex(c.text, first, second)) << (c.text ? HT_Utf8(c.text) : "null");
        EXPECT_EQ(std::u16string(c.first), first.text());
        EXPECT_EQ(std::u16string(c.second), second.text());
    }
}

}  // namespace
