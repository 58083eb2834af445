#pragma once
// Typed, path-aware reading of parsed JSON: every failure names the file, the JSON path and
// what was expected there. A node knows its path through the node it was taken from, and
// writes it out only for a message, so reading costs no text per value: a node taken from
// another must not outlive it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_document.h"

namespace trv8::input {

class Json_Node {
public:
    // The whole document of `source`; `source` must outlive every node taken from it.
    static Json_Node root(const Json& value, const std::string& source) { return Json_Node(value, source, ""); }
    // A value at `path` of the document, parsed on its own.
    static Json_Node at(const Json& value, const std::string& source, std::string path) {
        return Json_Node(value, source, std::move(path));
    }

    const Json& value() const { return *m_value; }
    std::string path() const;
    const std::string& source() const { return *m_source; }

    // Objects. `expect_object` with a key list also refuses keys outside it.
    void expect_object() const;
    void expect_object(const std::vector<std::string_view>& known_keys) const;
    std::optional<Json_Node> find(std::string_view key) const;
    Json_Node member(std::string_view key) const;  // fails when the key is missing
    template <class F>
    void for_each_member(F&& visit) const {  // visit(key, node), in file order
        for (auto& [key, value] : m_value->items()) visit(key, Json_Node(value, *this, &key, 0));
    }

    // Arrays: the element count, which must lie in [min_size, max_size]; `expectation` says
    // what the array should be, for the message.
    std::size_t expect_array(std::size_t min_size, std::size_t max_size, std::string_view expectation) const;
    Json_Node element(std::size_t index) const;
    // `value`, parsed on its own, as the element `index` of this list.
    Json_Node element_at(const Json& value, std::size_t index) const { return Json_Node(value, *this, nullptr, index); }

    // Scalars.
    std::int64_t integer(std::int64_t min, std::int64_t max) const;
    int int32() const;  // any 32-bit integer
    double number(double min, double max) const;
    bool boolean() const;
    std::string text() const;
    std::string non_empty_text() const;

    // "SOURCE: PATH: expected EXPECTATION, got VALUE".
    [[noreturn]] void fail_expected(std::string_view expectation) const;
    // "SOURCE: PATH: MESSAGE".
    [[noreturn]] void fail(std::string_view message) const;

private:
    Json_Node(const Json& value, const std::string& source, std::string path)
        : m_value(&value), m_source(&source), m_root_path(std::move(path)) {}
    // A member (`key`, which lives in the document) or element (`index`) of `parent`.
    Json_Node(const Json& value, const Json_Node& parent, const std::string* key, std::size_t index)
        : m_value(&value), m_source(parent.m_source), m_parent(&parent), m_key(key), m_index(index) {}

    const Json* m_value;
    const std::string* m_source;
    const Json_Node* m_parent = nullptr;  // none: a root, at m_root_path
    const std::string* m_key = nullptr;   // a member's key; none: an element, at m_index
    std::size_t m_index = 0;
    std::string m_root_path;
};

}  // namespace trv8::input
