#pragma once
// The property-model reader: a model data file (host/pm_model_data.h) held as a tree of nodes
// and properties, addressed by paths such as "\DPIA_directory\TRV8_3000\descriptor".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/definition.h"
#include "host/ht_string.h"
#include "host/object.h"
#include "host/pm_model_data.h"

// The children of one node, in file order. Lives no longer than the PM_Object it came from.
class PM_Iterator : public HT_Object {
public:
    static constexpr int node_type_node = 1;
    static constexpr int node_type_property = 3;

    explicit PM_Iterator(const PM_Node& node) : m_node(&node) {}
    // The next child's name (null after the last one) and its type: node_type_node or
    // node_type_property.
    const char16_t* nextNode(int* node_type);

private:
    const PM_Node* m_node;
    std::size_t m_next = 0;
};

class PM_Object : public HT_Object {
public:
    static constexpr int file_type_model_data = 5;
    static constexpr int whole_value = -1;  // the index that asks for all of a property's values
    static constexpr int children = 1;      // the depth newIterator walks: a node's direct children
    // The largest model data file read: the driver's own is some 60 KB, and the tree it is read
    // into takes several times the text.
    static constexpr std::uint64_t max_file_bytes = std::uint64_t{16} << 20;

    explicit PM_Object(HT_Smart_Pointer<HT_Error_Handler> handler) : m_error_handler(std::move(handler)) {}

    // Reads a model data file. `separator` is the one character that separates path parts.
    // Throws HT_Exception: the file cannot be read or is not a regular file, it holds more than
    // max_file_bytes, its text is malformed (file, line, column),
    // or the type or separator is not one this reader knows. A failed load leaves the object
    // empty.
    void load(const char16_t* path, int file_type, const char16_t* separator);
    // The same from text in memory; `source_name` names it in error messages.
    void load_text(std::string_view text, std::string_view source_name, const char16_t* separator);

    // The children of the node at `node_path` ("" or the separator alone: the root); null
    // when there is no such node, `depth` is not `children`, or the host is out of memory.
    std::unique_ptr<PM_Iterator> newIterator(const char16_t* node_path, int depth) const;
    // The bytes of a property's text (UTF-16, no terminator), or -1 when there is no such
    // property or value. `index` is a value's position or whole_value.
    long getPropertySize(const char16_t* path, int index) const;
    // Copies the property's text into `buffer` (a terminator too when there is room); false
    // when there is no such property or value or `bytes` cannot hold the text.
    bool GetProperty(const char16_t* path, void* buffer, long bytes, int index) const;

    // The entry at `path` (node or property), or null.
    const PM_Entry* find(std::u16string_view path) const;
    const PM_Node& root() const { return m_root; }
    char16_t separator() const { return m_separator; }

private:
    std::u16string property_text(const char16_t* path, int index, bool& found) const;

    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    PM_Node m_root;
    char16_t m_separator = u'\\';
};

// The text form of one value: a text as it is, a number in decimal (reals in their shortest
// exact form). A whole property reads as its values joined by ", ".
std::u16string PM_Value_Text(const PM_Value& value);

// Splits a compound value "first|second" into its two parts; false (parts untouched) when the
// text is null or does not hold exactly one '|'.
bool extract_compound_str_ex(const char16_t* text, HT_String& first, HT_String& second);
