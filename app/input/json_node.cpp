/*
 * Each reader here tests a value's kind and range before converting it, so a caller gets a usable
 * C++ value or an Input_Error. The failures it detects funnel through fail_expected and fail,
 * which put the source and the path in front of the message. The path is assembled only then, by
 * walking up the parent pointers, so every node above the failing one must still be alive at that
 * moment.
 */
#include "json_node.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "input/input_error.h"
#include "json_path.h"

namespace trv8::input {

namespace {

constexpr std::size_t max_shown_value = 60;    // characters of an offending value quoted back
constexpr std::size_t max_shown_elements = 8;  // so a huge list is not written out whole first

// A list or object of more than 8 entries is first copied down to its head, then the text is cut
// to 60 bytes, so the message stays short whatever the file holds.
std::string shown_value(const Json& value) {
    const Json* shown = &value;
    Json head;
    if (value.is_structured() && value.size() > max_shown_elements) {
        head = value.is_array() ? Json::array() : Json::object();
        std::size_t n = 0;
        for (auto it = value.begin(); it != value.end() && n < max_shown_elements; ++it, ++n) {
            if (value.is_array()) head.push_back(*it);
            else head[it.key()] = *it;
        }
        shown = &head;
    }
    // With the replace handler invalid UTF-8 is substituted; the default would throw from dump and
    // hide the message being built.
    std::string text = shown->dump(-1, ' ', false, Json::error_handler_t::replace);
    // Goes in before the closing bracket: nine numbers from 1 show as [1,2,3,4,5,6,7,8,...].
    if (shown == &head) text.insert(text.size() - 1, ",...");
    if (text.size() > max_shown_value) {
        // text[cut] is the first byte dropped. If a two-byte character fills bytes 59 and 60, the
        // cut moves from 60 to 59 and the character goes as a whole.
        std::size_t cut = max_shown_value;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string joined_keys(const std::vector<std::string_view>& keys) {
    std::string text;
    for (std::string_view key : keys) {
        if (!text.empty()) text += ", ";
        text += key;
    }
    return text;
}

std::string integer_range(std::int64_t min, std::int64_t max) {
    return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

// Shortest decimal text of a number ("0.1", "600", "1000000000").
std::string number_text(double value) {
    // Whole numbers take the integer route because to_chars picks the shorter form and would write
    // 1000000000 as 1e+09. The bound keeps the cast well inside the 64-bit range.
    if (std::trunc(value) == value && std::fabs(value) < 1e15) return std::to_string(static_cast<std::int64_t>(value));
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Recurses up to the root, whose own path starts the text; each level on the way back adds its key
// or index.
std::string Json_Node::path() const {
    if (!m_parent) return m_root_path;
    return m_key ? member_path(m_parent->path(), *m_key) : element_path(m_parent->path(), m_index);
}

void Json_Node::fail(std::string_view message) const {
    std::string text = *m_source + ": ";
    // A root has an empty path unless it was made with one, and then the message follows the
    // source directly.
    if (std::string at = path(); !at.empty()) text += at + ": ";
    throw Input_Error(text + std::string(message));
}

void Json_Node::fail_expected(std::string_view expectation) const {
    fail("expected " + std::string(expectation) + ", got " + shown_value(*m_value));
}

void Json_Node::expect_object() const {
    if (!m_value->is_object()) fail_expected("an object");
}

void Json_Node::expect_object(const std::vector<std::string_view>& known_keys) const {
    // Must come first: items() also walks an array, giving its indexes as keys.
    expect_object();
    for (auto& [key, value] : m_value->items()) {
        bool known = false;
        for (std::string_view k : known_keys) known = known || k == key;
        // The node is made only so that the message carries the unknown key's own path. The first
        // such key in file order ends the check.
        if (!known) Json_Node(value, *this, &key, 0).fail("unknown key (expected one of: " + joined_keys(known_keys) + ")");
    }
}

std::optional<Json_Node> Json_Node::find(std::string_view key) const {
    // On a value that is not an object the library's find returns end(), so the key simply counts
    // as absent; call expect_object first where that matters.
    auto it = m_value->find(key);
    if (it == m_value->end()) return std::nullopt;
    return Json_Node(*it, *this, &it.key(), 0);
}

Json_Node Json_Node::member(std::string_view key) const {
    if (auto node = find(key)) return *node;
    // Reported at the path of this object, since the missing key has no place of its own.
    fail("missing key \"" + std::string(key) + "\"");
}

std::size_t Json_Node::expect_array(std::size_t min_size, std::size_t max_size, std::string_view expectation) const {
    if (!m_value->is_array() || m_value->size() < min_size || m_value->size() > max_size) fail_expected(expectation);
    return m_value->size();
}

Json_Node Json_Node::element(std::size_t index) const {
    // A bad index makes at() throw the library's exception, not Input_Error, so check the count
    // with expect_array before.
    return Json_Node(m_value->at(index), *this, nullptr, index);
}

std::int64_t Json_Node::integer(std::int64_t min, std::int64_t max) const {
    // Tested before is_number_integer, which is true for unsigned values too. Read as signed,
    // 18446744073709551615 would turn into -1 and could pass the range check. A number written
    // with a fraction, such as 3.0, matches neither branch and is refused.
    if (m_value->is_number_unsigned()) {
        auto value = m_value->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            auto v = static_cast<std::int64_t>(value);
            if (v >= min && v <= max) return v;
        }
    } else if (m_value->is_number_integer()) {
        auto value = m_value->get<std::int64_t>();
        if (value >= min && value <= max) return value;
    }
    fail_expected(integer_range(min, max));
}

int Json_Node::int32() const {
    return static_cast<int>(integer(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

double Json_Node::number(double min, double max) const {
    if (m_value->is_number()) {
        double value = m_value->get<double>();
        // Integers are accepted here as well; a value that is not finite is refused even if the
        // bounds would admit it.
        if (std::isfinite(value) && value >= min && value <= max) return value;
    }
    fail_expected("a number from " + number_text(min) + " to " + number_text(max));
}

bool Json_Node::boolean() const {
    if (!m_value->is_boolean()) fail_expected("true or false");
    return m_value->get<bool>();
}

std::string Json_Node::text() const {
    if (!m_value->is_string()) fail_expected("a string");
    return m_value->get<std::string>();
}

std::string Json_Node::non_empty_text() const {
    // The kind is tested first because get_ref throws the library's own exception on anything but
    // a string.
    if (!m_value->is_string() || m_value->get_ref<const std::string&>().empty()) fail_expected("a non-empty string");
    return m_value->get<std::string>();
}

}  // namespace trv8::input
