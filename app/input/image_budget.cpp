/*
 * Keeps a running count of image bytes, checked before subtracting so that the unsigned remainder
 * can't wrap.
 */
#include "image_budget.h"

#include <string>

namespace trv8::input {

void Image_Budget::take(std::uint64_t bytes, const Json_Node& where) {
    if (bytes > m_left)
        where.fail("the drawing's images hold more than " + std::to_string(m_max) +
                   " bytes, the most a drawing may hold");
    m_left -= bytes;
}

}  // namespace trv8::input
