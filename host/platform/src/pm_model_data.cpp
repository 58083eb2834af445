/*
 * Parses model data text into a tree of named entries, each either a node or a property with
 * values. The parser takes the text line by line: a line is decoded to code points, then read as a
 * blank or comment, a closing brace, a node opening or a property. A stack of open nodes decides
 * where a new entry goes, with the root at the bottom. The first error throws with source, line
 * and column, so a caller gets a complete tree or none.
 */
#include "host/pm_model_data.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "host/errors.h"
#include "host/ht_string.h"

// Compares whole names, case included, in file order. The parser refuses a repeated name within a
// node, so a parsed node has one match at most.
const PM_Entry* PM_Node::find(std::u16string_view name) const {
    for (const PM_Entry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

namespace {

// Strict UTF-8 of one line; answers the 1-based column of the first bad sequence, if any.
std::optional<int> decode_utf8(std::string_view bytes, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 0xE, so three bytes. A continuation byte in
        // this place gives 0 and is refused.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Counts the code points decoded so far, so columns are in characters, not bytes.
        if (length == 0 || i + length > bytes.size()) return static_cast<int>(out.size()) + 1;
        // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2; the
        // next bytes make it 0x82 and then 0x20AC.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return static_cast<int>(out.size()) + 1;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 that
        // two bytes must reach. Surrogates and values above 0x10FFFF are refused with them.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return static_cast<int>(out.size()) + 1;
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::u16string to_utf16(std::u32string_view text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and
            // lower ten bits DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::string to_utf8(std::u32string_view text) { return HT_Utf8(to_utf16(text)); }

bool is_space(char32_t c) { return c == U' ' || c == U'\t'; }
bool is_control(char32_t c) { return c < 0x20 || c == 0x7F; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Names take every visible character but the ones the format gives a meaning, and the path
// separator.
bool is_name_char(char32_t c) {
    return !is_space(c) && !is_control(c) && std::u32string_view(U"{}=\",#\\").find(c) == std::u32string_view::npos;
}

// Deeper than any model data needs. The tree is freed a level at a time, recursively, so a file
// of nothing but opening lines could otherwise overflow the stack.
constexpr std::size_t max_nesting = 64;

// The node pointer stays valid while the parent's entry vector grows, because each node is a
// separate heap object. Name and line serve the message for a node left open.
struct Open_Node {
    PM_Node* node;
    std::u16string name;
    int line;
};

// Serves one parse only: the root is moved out at the end and the stack is not reset.
class Parser {
public:
    explicit Parser(std::string_view source_name) : m_source(source_name) {}

    PM_Node parse(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        m_open.push_back({&m_root, u"", 0});
        std::size_t start = 0;
        for (;;) {
            std::size_t end = text.find('\n', start);
            std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (line.ends_with('\r')) line.remove_suffix(1);
            ++m_line;
            // The whole line is decoded before it is read, so bad bytes inside a comment fail too.
            if (std::optional<int> bad = decode_utf8(line, m_text)) fail(*bad, "invalid UTF-8");
            m_pos = 0;
            parse_line();
            // Tested after the line is parsed, so a last line without a newline still counts, and
            // an empty text is one blank line.
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (m_open.size() > 1) {
            const Open_Node& open = m_open.back();
            fail(static_cast<int>(m_text.size()) + 1, "expected '}' to close \"" + HT_Utf8(open.name) +
                                                          "\" (opened at line " + std::to_string(open.line) +
                                                          "), found the end of the file");
        }
        return std::move(m_root);
    }

private:
    [[noreturn]] void fail(int column, const std::string& what) const {
        std::string message = m_source + ":" + std::to_string(m_line) + ":" + std::to_string(column) + ": " + what;
        throw HT_Exception(HT_Utf16(message));
    }
    [[noreturn]] void fail_here(const std::string& expected) const {
        fail(column(), "expected " + expected + ", found " + found());
    }

    int column() const { return static_cast<int>(m_pos) + 1; }
    bool at_end() const { return m_pos >= m_text.size(); }
    // Gives 0 at the end of the line, which lets callers compare without testing for the end
    // first.
    char32_t peek() const { return at_end() ? 0 : m_text[m_pos]; }
    void skip_spaces() {
        while (!at_end() && is_space(peek())) ++m_pos;
    }
    bool at_line_end() const { return at_end() || peek() == U'#'; }
    std::string found() const {
        if (at_end()) return "the end of the line";
        char32_t c = peek();
        if (is_control(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return code;
        }
        return "'" + to_utf8(std::u32string_view(&m_text[m_pos], 1)) + "'";
    }

    void parse_line() {
        skip_spaces();
        if (at_line_end()) return;
        if (peek() == U'}') {
            int brace_column = column();
            ++m_pos;
            // A closing brace must stand alone on its line, apart from spaces and a comment; this
            // is checked before the node is closed.
            expect_line_end("'}'");
            close_node(brace_column);
            return;
        }
        if (!is_name_char(peek())) fail_here("a name, '}' or a comment");
        int name_column = column();
        std::size_t first = m_pos;
        while (!at_end() && is_name_char(peek())) ++m_pos;
        std::u16string name = to_utf16(std::u32string_view(m_text).substr(first, m_pos - first));
        skip_spaces();
        if (peek() == U'{') {
            ++m_pos;
            expect_line_end("'{'");
            open_node(std::move(name), name_column);
        } else if (peek() == U'=') {
            ++m_pos;
            add_property(std::move(name), name_column);
        } else {
            fail_here("'=' or '{' after the name");
        }
    }

    void expect_line_end(const std::string& after) {
        skip_spaces();
        if (!at_line_end()) fail_here("the end of the line after " + after);
    }

    // Adds to the innermost open node. The reference returned holds only until the next entry is
    // added to that node, as the vector may then move.
    PM_Entry& add_entry(std::u16string name, int name_column) {
        PM_Node& parent = *m_open.back().node;
        if (const PM_Entry* earlier = parent.find(name))
            fail(name_column, "\"" + HT_Utf8(name) + "\" is already defined in this node (line " +
                                  std::to_string(earlier->line) + ")");
        PM_Entry& entry = parent.entries.emplace_back();
        entry.name = std::move(name);
        entry.line = m_line;
        entry.column = name_column;
        return entry;
    }

    void open_node(std::u16string name, int name_column) {
        // With 64 nodes open the stack holds 65 items, so the 64th level is accepted and the 65th
        // refused.
        if (m_open.size() > max_nesting)  // the root is open too
            fail(name_column, "nodes nested more than " + std::to_string(max_nesting) + " deep");
        // The name is passed as a copy because the stack item below still needs it.
        PM_Entry& entry = add_entry(name, name_column);
        entry.node = std::make_unique<PM_Node>();
        m_open.push_back({entry.node.get(), std::move(name), m_line});
    }

    void close_node(int brace_column) {
        // Only the root is left, and it must stay for the lines that follow.
        if (m_open.size() == 1) fail(brace_column, "'}' closes no node");
        m_open.pop_back();
    }

    // The entry is added once all its values are read, so a bad value is reported before a
    // repeated name. Nothing after '=' or after a comma fails in read_value, hence a property has
    // at least one value.
    void add_property(std::u16string name, int name_column) {
        std::vector<PM_Value> values;
        for (;;) {
            skip_spaces();
            values.push_back(read_value());
            skip_spaces();
            if (at_line_end()) break;
            if (peek() != U',') fail_here("',' or the end of the line");
            ++m_pos;
        }
        add_entry(std::move(name), name_column).values = std::move(values);
    }

    PM_Value read_value() {
        if (peek() == U'"') return read_text();
        if (peek() == U'-' || is_digit(peek())) return read_number();
        fail_here("a value (a number or a quoted text)");
    }

    PM_Value read_text() {
        PM_Value value;
        value.kind = PM_Value::Kind::text;
        value.column = column();
        ++m_pos;
        std::u32string text;
        for (;;) {
            // A text cannot run on to the next line. Inside the quotes '#' and ',' are plain
            // characters, since this loop consumes them before add_property looks.
            if (at_end()) fail_here("'\"' to close the text begun at column " + std::to_string(value.column));
            char32_t c = m_text[m_pos++];
            if (c == U'"') break;
            if (c == U'\\') {
                if (peek() != U'"' && peek() != U'\\') {
                    // Steps back so that the reported column is that of the backslash.
                    --m_pos;
                    fail(column(), "unknown escape: a text may escape only '\"' and '\\' with '\\'");
                }
                c = m_text[m_pos++];
            }
            text.push_back(c);
        }
        value.text = to_utf16(text);
        return value;
    }

    void read_digits(const char* after) {
        if (!is_digit(peek())) fail_here(std::string("a digit after ") + after);
        while (is_digit(peek())) ++m_pos;
    }

    // Reads an optional sign, digits and an optional fraction. The integer path does not set the
    // kind and so relies on PM_Value's default. There is no exponent: in 1e5 the e is left over,
    // and add_property refuses it.
    PM_Value read_number() {
        PM_Value value;
        value.column = column();
        std::size_t first = m_pos;
        if (peek() == U'-') ++m_pos;
        read_digits("'-'");  // read_value saw a digit or the sign
        bool real = peek() == U'.';
        if (real) {
            ++m_pos;
            read_digits("'.'");
        }
        // from_chars needs chars, and the slice holds only digits, a sign and a point, so
        // conversion cannot change its length.
        std::string digits = to_utf8(std::u32string_view(m_text).substr(first, m_pos - first));
        if (real) {
            value.kind = PM_Value::Kind::real;
            std::from_chars(digits.data(), digits.data() + digits.size(), value.real);
            return value;
        }
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value.integer);
        if (error != std::errc()) fail(value.column, "integer out of range (-2147483648 to 2147483647)");
        return value;
    }

    std::string m_source;
    int m_line = 0;
    std::u32string m_text;
    std::size_t m_pos = 0;
    PM_Node m_root;
    // The last item is the node now being filled; the pointer in the first refers to m_root.
    std::vector<Open_Node> m_open;
};

}  // namespace

PM_Node PM_Parse_Model_Data(std::string_view text, std::string_view source_name) {
    return Parser(source_name).parse(text);
}
