#include "json_document.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "input/input_error.h"
#include "json_path.h"

namespace trv8::input {

namespace {

// Line and column (in characters) of the 1-based byte offset a parse error reports.
std::string position_of(std::string_view text, std::size_t byte) {
    std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line, line_start = i + 1;
    std::size_t column = 1;
    for (std::size_t i = line_start; i < end; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;  // skip UTF-8 continuation bytes
    return std::to_string(line) + ":" + std::to_string(column);
}

// The library's message without its "[json.exception...] parse error at line L, column C: "
// lead, which the position replaces.
std::string reason_of(const nlohmann::json::exception& error) {
    std::string text = error.what();
    if (auto p = text.find("] "); p != std::string::npos) text.erase(0, p + 2);
    if (text.starts_with("parse error")) {
        if (auto p = text.find(": "); p != std::string::npos) text.erase(0, p + 2);
    }
    return text;
}

// Follows the parse to know the path of each key, to refuse a key given twice and to stop a
// document beyond the limits.
class Key_Tracker {
public:
    Key_Tracker(const std::string& source, const Json_Limits& limits) : m_source(source), m_limits(limits) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                count_value();
                if (m_frames.size() >= m_limits.max_depth)
                    fail("lists and objects nested more than " + std::to_string(m_limits.max_depth) + " deep");
                m_frames.emplace_back(event == Json::parse_event_t::object_start);
                break;
            case Json::parse_event_t::key: take_key(parsed.get<std::string>()); break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                m_frames.pop_back();
                value_done();
                break;
            case Json::parse_event_t::value:
                count_value();
                value_done();
                break;
        }
        return true;
    }

private:
    struct Frame {
        explicit Frame(bool is_object) : object(is_object) {}
        bool object;
        std::string key;
        std::size_t index = 0;
        std::unordered_set<std::string> keys;
    };

    void take_key(std::string key) {
        Frame& frame = m_frames.back();
        if (!frame.keys.insert(key).second)
            throw Input_Error(m_source + ": " + member_path(container_path(), key) + ": key given twice");
        frame.key = std::move(key);
    }
    void count_value() {
        if (++m_values > m_limits.max_values)
            fail("more than " + std::to_string(m_limits.max_values) +
                 " values (numbers, texts, lists and objects), the most a file may hold");
    }
    // At the place being read: the open containers and the key or index within the innermost.
    [[noreturn]] void fail(const std::string& reason) const {
        std::string path = container_path();
        if (!m_frames.empty())
            path = m_frames.back().object ? member_path(path, m_frames.back().key)
                                          : element_path(path, m_frames.back().index);
        throw Input_Error(m_source + ": " + (path.empty() ? "" : path + ": ") + reason);
    }
    void value_done() {
        if (!m_frames.empty() && !m_frames.back().object) ++m_frames.back().index;
    }
    // The path of the container the innermost frame stands in.
    std::string container_path() const { return frames_path(m_frames.size() - 1); }
    // The path the first `count` frames lead to.
    std::string frames_path(std::size_t count) const {
        std::string path;
        for (std::size_t i = 0; i < count; ++i)
            path = m_frames[i].object ? member_path(path, m_frames[i].key) : element_path(path, m_frames[i].index);
        return path;
    }

    const std::string& m_source;
    const Json_Limits& m_limits;
    std::vector<Frame> m_frames;
    std::size_t m_values = 0;
};

}  // namespace

Json parse_json(std::string_view text, const std::string& source_name, const Json_Limits& limits) {
    try {
        return Json::parse(text.begin(), text.end(), Key_Tracker(source_name, limits));
    } catch (const nlohmann::json::parse_error& error) {
        throw Input_Error(source_name + ":" + position_of(text, error.byte) + ": " + reason_of(error));
    } catch (const nlohmann::json::exception& error) {
        throw Input_Error(source_name + ": " + reason_of(error));
    }
}

}  // namespace trv8::input
