/*
 * Holds a parsed model data tree and gives access to it by path, by iterator and as text copied
 * into a caller's buffer. Loading checks its arguments, reads the file, parses it and then stores
 * the separator that later paths are split by. Lookups share one path walk, and the size and copy
 * calls share one text conversion, so they agree on what a property contains. Entries and
 * iterators point into the tree, so a new load invalidates them.
 */
#include "host/pm_object.h"

#include <charconv>
#include <cstring>

#include "host/errors.h"
#include "host/regular_file.h"

// Hands out names in file order, then null on this and later calls. The string belongs to the
// tree, and node_type may be null when the kind is not wanted.
const char16_t* PM_Iterator::nextNode(int* node_type) {
    if (m_next >= m_node->entries.size()) return nullptr;
    const PM_Entry& entry = m_node->entries[m_next++];
    if (node_type) *node_type = entry.is_node() ? node_type_node : node_type_property;
    return entry.name.c_str();
}

namespace {

char16_t checked_separator(const char16_t* separator) {
    // The size is in UTF-16 units, so a character that needs a surrogate pair is refused too, as
    // are null and an empty string.
    if (!separator || std::u16string_view(separator).size() != 1)
        throw HT_Exception(u"model data: the path separator must be one character");
    return separator[0];
}

std::string read_whole_file(const char16_t* path) {
    std::string name = HT_Utf8(path ? path : u"");
    std::string text, reason;
    switch (HT_Read_Regular_File(name, PM_Object::max_file_bytes, text, reason)) {
        case HT_File_Read::read: return text;
        case HT_File_Read::cannot_be_read:
            throw HT_Exception(HT_Utf16(name + ": the model data file cannot be read: " + reason));
        // Leaves the switch for the throw below, which carries the reason the reader gave.
        case HT_File_Read::too_large: break;
    }
    throw HT_Exception(HT_Utf16(name + ": the model data file is refused: " + reason));
}

}  // namespace

void PM_Object::load(const char16_t* path, int file_type, const char16_t* separator) {
    // Emptied first, so a load that fails leaves an empty tree and not the previous model data.
    m_root = PM_Node();
    if (file_type != file_type_model_data)
        throw HT_Exception(HT_Utf16("model data: file type " + std::to_string(file_type) +
                                    " is not known (model data files are type 5)"));
    // Checked here as well as in load_text so that a bad separator fails before the file is read.
    checked_separator(separator);
    std::string text = read_whole_file(path);
    load_text(text, HT_Utf8(path), separator);
}

void PM_Object::load_text(std::string_view text, std::string_view source_name, const char16_t* separator) {
    char16_t wanted = checked_separator(separator);
    m_root = PM_Node();
    m_root = PM_Parse_Model_Data(text, source_name);
    // Set only after a successful parse.
    m_separator = wanted;
}

const PM_Entry* PM_Object::find(std::u16string_view path) const {
    const PM_Node* node = &m_root;
    const PM_Entry* entry = nullptr;
    // With '\' as separator, "\DPIA_directory\M" gives an empty part, which is skipped, then finds
    // DPIA_directory, then M in its node. A trailing separator is ignored. A path without any name
    // yields null, as the root has no entry of its own.
    while (!path.empty()) {
        std::size_t cut = path.find(m_separator);
        std::u16string_view part = path.substr(0, cut);
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
        if (part.empty()) continue;  // a leading separator, or a doubled one
        if (!node) return nullptr;   // a property has no children
        entry = node->find(part);
        if (!entry) return nullptr;
        node = entry->node.get();
    }
    return entry;
}

std::unique_ptr<PM_Iterator> PM_Object::newIterator(const char16_t* node_path, int depth) const {
    if (depth != children || !node_path) return nullptr;
    std::u16string_view path(node_path);
    const PM_Node* node = &m_root;
    // A path that is empty or all separators means the root, which find cannot answer, so it is
    // handled here.
    if (path.find_first_not_of(m_separator) != std::u16string_view::npos) {
        const PM_Entry* entry = find(path);
        // Null for an unknown path and for a property, and both give no iterator.
        node = entry ? entry->node.get() : nullptr;
    }
    if (!node) return nullptr;
    return std::unique_ptr<PM_Iterator>(new PM_Iterator(*node));
}

std::u16string PM_Value_Text(const PM_Value& value) {
    if (value.kind == PM_Value::Kind::text) return value.text;
    char digits[64];
    // to_chars ignores the locale and writes a real in its shortest exact form, so 1.50 in the
    // file comes back as 1.5.
    auto result = value.kind == PM_Value::Kind::integer ? std::to_chars(digits, digits + sizeof digits, value.integer)
                                                        : std::to_chars(digits, digits + sizeof digits, value.real);
    return HT_Utf16(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// The found flag tells an empty text from a missing property or an index out of range, since the
// string is empty in each case.
std::u16string PM_Object::property_text(const char16_t* path, int index, bool& found) const {
    found = false;
    const PM_Entry* entry = path ? find(path) : nullptr;
    if (!entry || entry->is_node()) return {};
    if (index == whole_value) {
        std::u16string text;
        for (const PM_Value& value : entry->values) {
            // Compares addresses to spot the first value, so the values 1 and 2.5 give "1, 2.5".
            // Texts are joined without their quotes.
            if (&value != &entry->values.front()) text += u", ";
            text += PM_Value_Text(value);
        }
        found = true;
        return text;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= entry->values.size()) return {};
    found = true;
    return PM_Value_Text(entry->values[static_cast<std::size_t>(index)]);
}

long PM_Object::getPropertySize(const char16_t* path, int index) const {
    bool found;
    std::u16string text = property_text(path, index, found);
    // Bytes without a terminator: "A4" gives 4 and an empty text 0, while -1 means there is no
    // such value.
    return found ? static_cast<long>(text.size() * sizeof(char16_t)) : -1;
}

bool PM_Object::GetProperty(const char16_t* path, void* buffer, long bytes, int index) const {
    bool found;
    std::u16string text = property_text(path, index, found);
    long size = static_cast<long>(text.size() * sizeof(char16_t));
    if (!found || !buffer || bytes < size) return false;
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(size));
    // The terminator is written only if there is room: for "A4" a buffer of 4 bytes gets the bare
    // text and one of 6 a terminated string.
    if (bytes >= size + static_cast<long>(sizeof(char16_t))) static_cast<char16_t*>(buffer)[text.size()] = 0;
    return true;
}

bool extract_compound_str_ex(const char16_t* text, HT_String& first, HT_String& second) {
    if (!text) return false;
    std::u16string_view whole(text);
    std::size_t bar = whole.find(u'|');
    // Exactly one bar is required: "a|b" splits into a and b, while "ab" and "a|b|c" return false
    // with both outputs untouched. Either side may be empty.
    if (bar == std::u16string_view::npos || whole.find(u'|', bar + 1) != std::u16string_view::npos) return false;
    first.copy(whole.substr(0, bar));
    second.copy(whole.substr(bar + 1));
    return true;
}
