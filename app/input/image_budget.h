#pragma once
// What is left of the drawing's limit on image data: each image primitive's rows or pixels
// take their share, so that many large images in one small file cannot exhaust memory.

#include <cstdint>

#include "json_node.h"

namespace trv8::input {

class Image_Budget {
public:
    explicit Image_Budget(std::uint64_t max_bytes) : m_max(max_bytes), m_left(max_bytes) {}
    // Fails at `where` when the drawing's images would hold more than the limit.
    void take(std::uint64_t bytes, const Json_Node& where);

private:
    std::uint64_t m_max, m_left;
};

}  // namespace trv8::input
