/*
 * Feeds short texts to PM_Parse_Model_Data and checks either the tree that comes back or the exact
 * message of the exception thrown. Accepted texts are followed from the root's entries into nested
 * nodes and on to values looked up by name. Refused texts go through one helper that turns the
 * exception into a string, so a case is just a pair of input and message. The name passed with the
 * text comes back as the prefix of those messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/errors.h"
#include "host/ht_string.h"
#include "host/pm_model_data.h"

namespace {

// Returns "no error" when nothing is thrown, so a malformed text that is accepted shows up as a
// mismatch. The tree itself is dropped.
std::string parse_error(std::string_view text) {
    try {
        PM_Parse_Model_Data(text, "m.DRC");
    } catch (const HT_Exception& e) {
        return HT_Utf8(e.message());
    }
    return "no error";
}

TEST(ModelDataText, ReadsNodesPropertiesAndValuesInFileOrder) {
    PM_Node root = PM_Parse_Model_Data(
        "\xEF\xBB\xBF# comment\r\n"
        "Directory {  # trailing comment\r\n"
        "    Model_A {\n"
        "        descriptor = \"TRV8|TRV8 3000\"\n"
        "        area = 0, 584.5, -3, 831\n"
        "        quote = \"say \\\"hi\\\" \\\\ there\"\n"
        "    }\n"
        "\tA1_縦 = 594, 841\n"
        "}\n",
        "m.DRC");
    // ASSERT, because the next line indexes entry 0 and would read past the end of an empty list.
    ASSERT_EQ(1u, root.entries.size());
    const PM_Entry& directory = root.entries[0];
    ASSERT_TRUE(directory.is_node());
    EXPECT_EQ(2, directory.line);
    ASSERT_EQ(2u, directory.node->entries.size());
    EXPECT_EQ(u"Model_A", directory.node->entries[0].name);
    EXPECT_EQ(u"A1_縦", directory.node->entries[1].name);
    EXPECT_EQ(2, directory.node->entries[1].column);  // after the tab

    const PM_Node& model = *directory.node->entries[0].node;
    EXPECT_EQ(u"TRV8|TRV8 3000", model.find(u"descriptor")->values.at(0).text);
    const auto& area = model.find(u"area")->values;
    ASSERT_EQ(4u, area.size());
    // The kind belongs to each value, not to the property: 0 is an integer while 584.5 in the same
    // list is a real.
    EXPECT_EQ(PM_Value::Kind::integer, area[0].kind);
    EXPECT_EQ(PM_Value::Kind::real, area[1].kind);
    EXPECT_DOUBLE_EQ(584.5, area[1].real);
    EXPECT_EQ(-3, area[2].integer);
    EXPECT_EQ(u"say \"hi\" \\ there", model.find(u"quote")->values.at(0).text);
    EXPECT_EQ(nullptr, model.find(u"Descriptor"));  // names match exactly
}

TEST(ModelDataText, EmptyTextIsAnEmptyRoot) {
    EXPECT_TRUE(PM_Parse_Model_Data("", "m.DRC").entries.empty());
    EXPECT_TRUE(PM_Parse_Model_Data("\n  # only a comment\n\n", "m.DRC").entries.empty());
}

TEST(ModelDataText, MalformedTextNamesFileLineColumnAndWhatWasExpected) {
    // Columns count characters, not bytes: in the last case the second 縦 is at column 3 although
    // the first takes three bytes. A line that ends too early is reported one past its last
    // character, so "A" gives 1:2. Nodes and properties share one set of names within a node.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"= 5\n", "m.DRC:1:1: expected a name, '}' or a comment, found '='"},
        {"A\n", "m.DRC:1:2: expected '=' or '{' after the name, found the end of the line"},
        {"A : 1\n", "m.DRC:1:3: expected '=' or '{' after the name, found ':'"},
        {"A {x\n}\n", "m.DRC:1:4: expected the end of the line after '{', found 'x'"},
        {"A {\n} }\n", "m.DRC:2:3: expected the end of the line after '}', found '}'"},
        {"}\n", "m.DRC:1:1: '}' closes no node"},
        {"A {\n  B {\n  }\n", "m.DRC:4:1: expected '}' to close \"A\" (opened at line 1), found the end of the file"},
        {"A {", "m.DRC:1:4: expected '}' to close \"A\" (opened at line 1), found the end of the file"},
        {"A =\n", "m.DRC:1:4: expected a value (a number or a quoted text), found the end of the line"},
        {"A = yes\n", "m.DRC:1:5: expected a value (a number or a quoted text), found 'y'"},
        {"A = 1,\n", "m.DRC:1:7: expected a value (a number or a quoted text), found the end of the line"},
        {"A = 1 2\n", "m.DRC:1:7: expected ',' or the end of the line, found '2'"},
        {"A = 12abc\n", "m.DRC:1:7: expected ',' or the end of the line, found 'a'"},
        {"A = -\n", "m.DRC:1:6: expected a digit after '-', found the end of the line"},
        {"A = 1.\n", "m.DRC:1:7: expected a digit after '.', found the end of the line"},
        {"A = 2147483648\n", "m.DRC:1:5: integer out of range (-2147483648 to 2147483647)"},
        {"A = \"open\n", "m.DRC:1:10: expected '\"' to close the text begun at column 5, found the end of the line"},
        {"A = \"a\\n\"\n", "m.DRC:1:7: unknown escape: a text may escape only '\"' and '\\' with '\\'"},
        {"A = 1\nA = 2\n", "m.DRC:2:1: \"A\" is already defined in this node (line 1)"},
        {"A {\n}\nA = 2\n", "m.DRC:3:1: \"A\" is already defined in this node (line 1)"},
        {"A = \"\xE7\xB8\"\n", "m.DRC:1:6: invalid UTF-8"},
        {"A = \"\xC0\xAF\"\n", "m.DRC:1:6: invalid UTF-8"},
        {"A\x01 = 1\n", "m.DRC:1:2: expected '=' or '{' after the name, found U+0001"},
        {"a\\b = 1\n", "m.DRC:1:2: expected '=' or '{' after the name, found '\\'"},
        {"縦 縦 = 1\n", "m.DRC:1:3: expected '=' or '{' after the name, found '縦'"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(message, parse_error(text)) << text;
}

// The tree is freed recursively: 300000 nested nodes overflowed the stack.
TEST(ModelDataText, NodesNestedDeeperThanAnyModelDataNeedsAreRefused) {
    auto opened = [](std::size_t nodes) {
        std::string text;
        for (std::size_t i = 0; i < nodes; ++i) text += "  a {\n";
        return text;
    };
    EXPECT_EQ("m.DRC:65:1: expected '}' to close \"a\" (opened at line 64), found the end of the file",
              parse_error(opened(64)));
    EXPECT_EQ("m.DRC:65:3: nodes nested more than 64 deep", parse_error(opened(65)));
    EXPECT_EQ("m.DRC:65:3: nodes nested more than 64 deep", parse_error(opened(300000)));
}

TEST(ModelDataText, LowestAndHighestIntegersAreKept) {
    PM_Node root = PM_Parse_Model_Data("low = -2147483648\nhigh = 2147483647\n", "m.DRC");
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    EXPECT_EQ(-2147483647 - 1, root.find(u"low")->values[0].integer);
    EXPECT_EQ(2147483647, root.find(u"high")->values[0].integer);
}

}  // namespace
