#include "json_builder.h"

#include "input/input_error.h"

namespace trv8::input {

bool Json_Builder::key(std::string& key) {
    m_tracker.key(key);
    auto& members = static_cast<Json::object_t::Container&>(m_open.back()->get_ref<Json::object_t&>());
    members.emplace_back(std::move(key), Json());
    m_member = &members.back().second;
    return true;
}

bool Json_Builder::parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) {
    // Syntax errors (1xx) have a place in the text; the others, such as a number beyond the
    // range of a double (406), are the value's.
    if (error.id / 100 == 1) m_error.byte = position;
    m_error.message = error.what();
    return false;
}

bool Json_Builder::scalar(Json&& value) {
    m_tracker.scalar();
    check_cancel();
    place(std::move(value));
    if (!m_open.empty() && m_open.back() == m_list) element_done();
    return true;
}

bool Json_Builder::start(bool object) {
    m_tracker.container_start(object);
    check_cancel();
    // The handed-over list is the root object's member of its key.
    const bool is_list = !object && m_list_handler && m_open.size() == 1 && m_root.is_object() &&
                         m_root.get_ref<Json::object_t&>().back().first == m_list_handler->key;
    Json* container = place(object ? Json::object() : Json::array());
    m_open.push_back(container);
    if (is_list) m_list = container;
    return true;
}

bool Json_Builder::end() {
    m_tracker.container_end();
    m_open.pop_back();
    if (!m_open.empty() && m_open.back() == m_list) element_done();
    return true;
}

// Where a new value goes: the document, the end of a list, the member whose key came last, or
// the element of the handed-over list.
Json* Json_Builder::place(Json&& value) {
    if (m_open.empty()) {
        m_root = std::move(value);
        return &m_root;
    }
    Json& parent = *m_open.back();
    if (&parent == m_list) {
        m_element = std::move(value);
        return &m_element;
    }
    if (parent.is_array()) {
        auto& elements = parent.get_ref<Json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }
    *m_member = std::move(value);
    return m_member;
}

void Json_Builder::element_done() {
    m_list_handler->take(std::move(m_element), m_element_index++);
    m_element = Json();
}

void Json_Builder::check_cancel() {
    if (m_list_handler && m_tracker.values() % cancel_check_values == 0) check_cancelled(m_list_handler->cancelled);
}

}  // namespace trv8::input
