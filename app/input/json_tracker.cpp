/*
 * Keeps a stack with one frame per open list or object, each remembering the key or index being
 * read, so a path can be written at any point of the parse. A value is counted when it starts;
 * when it is complete, value_done moves the enclosing list to its next index. Starts and ends must
 * come in pairs, and key must precede each member's value.
 */
#include "json_tracker.h"

#include "input/input_error.h"
#include "json_path.h"

namespace trv8::input {

void Json_Tracker::container_start(bool object) {
    count_value();
    // Checked before the push, so the path names the refused container itself. With a limit of 64
    // the 65th open container fails.
    if (m_frames.size() >= m_limits.max_depth)
        fail("lists and objects nested more than " + std::to_string(m_limits.max_depth) + " deep");
    m_frames.emplace_back(object);
}

void Json_Tracker::key(std::string_view key) {
    Frame& frame = m_frames.back();
    // Does not use fail, because frame.key still holds the previous key here.
    if (!frame.keys.emplace(key).second)
        throw Input_Error(m_source + ": " + member_path(container_path(), key) + ": key given twice");
    frame.key = key;
}

void Json_Tracker::container_end() {
    // The pop comes first so that value_done advances the parent's index, not that of the list
    // just closed.
    m_frames.pop_back();
    value_done();
}

void Json_Tracker::scalar() {
    count_value();
    value_done();
}

void Json_Tracker::count_value() {
    if (++m_values > m_limits.max_values)
        fail("more than " + std::to_string(m_limits.max_values) +
             " values (numbers, texts, lists and objects), the most a file may hold");
}

void Json_Tracker::value_done() {
    // Only lists need a step: in an object the next key sets the place, and the root value has no
    // frame.
    if (!m_frames.empty() && !m_frames.back().object) ++m_frames.back().index;
}

// At the place being read: the open containers and the key or index within the innermost.
void Json_Tracker::fail(const std::string& reason) const {
    // With a root object at "primitives" and its list at index 3, container_path gives primitives
    // and the innermost frame adds [3].
    std::string path = container_path();
    if (!m_frames.empty())
        path = m_frames.back().object ? member_path(path, m_frames.back().key)
                                      : element_path(path, m_frames.back().index);
    throw Input_Error(m_source + ": " + (path.empty() ? "" : path + ": ") + reason);
}

// The path of the container the innermost frame stands in.
std::string Json_Tracker::container_path() const { return m_frames.empty() ? "" : frames_path(m_frames.size() - 1); }

// The path the first `count` frames lead to.
std::string Json_Tracker::frames_path(std::size_t count) const {
    std::string path;
    for (std::size_t i = 0; i < count; ++i)
        path = m_frames[i].object ? member_path(path, m_frames[i].key) : element_path(path, m_frames[i].index);
    return path;
}

}  // namespace trv8::input
