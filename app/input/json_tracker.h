#pragma once
// Follows a parse event by event, to know the path of each value, to refuse a key given twice
// and to stop a document beyond its limits while it is parsed.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "json_document.h"

namespace trv8::input {

class Json_Tracker {
public:
    Json_Tracker(const std::string& source, const Json_Limits& limits) : m_source(source), m_limits(limits) {}

    // Each raises Input_Error naming the path where the document goes wrong.
    void container_start(bool object);
    void key(std::string_view key);
    void container_end();
    void scalar();

    std::size_t depth() const { return m_frames.size(); }
    std::size_t values() const { return m_values; }

private:
    struct Frame {
        explicit Frame(bool is_object) : object(is_object) {}
        bool object;
        std::string key;
        std::size_t index = 0;
        std::unordered_set<std::string> keys;
    };

    void count_value();
    void value_done();
    [[noreturn]] void fail(const std::string& reason) const;
    std::string container_path() const;
    std::string frames_path(std::size_t count) const;

    const std::string& m_source;
    const Json_Limits& m_limits;
    std::vector<Frame> m_frames;
    std::size_t m_values = 0;
};

}  // namespace trv8::input
