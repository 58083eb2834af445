#pragma once
// The parser's event handler that builds the document: every value checked by the tracker as
// it comes, objects filled in file order without looking their keys up again (the tracker has
// refused a key given twice), and, where asked, one list of the root object handed over
// element by element instead of kept.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "json_document.h"
#include "json_tracker.h"

namespace trv8::input {

class Json_Builder {
public:
    Json_Builder(const std::string& source, const Json_Limits& limits, const Json_List_Handler* list)
        : m_tracker(source, limits), m_list_handler(list) {}

    // The parser's events (nlohmann::json_sax).
    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool value) { return scalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return scalar(Json(value)); }
    bool string(std::string& value) { return scalar(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return scalar(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return start(true); }
    bool key(std::string& key);
    bool end_object() { return end(); }
    bool start_array(std::size_t) { return start(false); }
    bool end_array() { return end(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error);

    // After a parse that succeeded: the document.
    Json& document() { return m_root; }

    // After a parse that failed: where the text went wrong (nothing for errors that have no
    // place, such as a number too large) and the library's message.
    struct Syntax_Error {
        std::optional<std::size_t> byte;
        std::string message;
    };
    const Syntax_Error& syntax_error() const { return m_error; }

private:
    bool scalar(Json&& value);
    bool start(bool object);
    bool end();
    Json* place(Json&& value);
    void element_done();
    void check_cancel();

    Json_Tracker m_tracker;
    const Json_List_Handler* m_list_handler;
    Json m_root;
    std::vector<Json*> m_open;   // the containers being filled, outermost first
    Json* m_member = nullptr;    // the object member the next value goes to
    Json* m_list = nullptr;      // the list handed over, once it is open
    Json m_element;              // its element being built
    std::size_t m_element_index = 0;
    Syntax_Error m_error;
};

}  // namespace trv8::input
