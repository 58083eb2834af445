#include "drawing_values.h"

#include <limits>
#include <string>

namespace trv8::input {

namespace {

std::string list_expectation(std::size_t min_count, const char* point_kind) {
    return "a list of at least " + std::to_string(min_count) + (min_count == 1 ? " point " : " points ") + point_kind;
}

template <class P, class F>
std::vector<P> points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget, const char* kind,
                      F&& read_point) {
    std::size_t count = node.expect_array(min_count, std::numeric_limits<std::size_t>::max(),
                                          list_expectation(min_count, kind));
    budget.take(count, node);
    std::vector<P> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(read_point(node.element(i)));
    return list;
}

}  // namespace

void Drawing_Budget::take(std::uint64_t count, const Json_Node& where) {
    if (count > m_left)
        where.fail("the drawing has more than " + std::to_string(m_max) + " " + m_unit + ", the most a drawing may have");
    m_left -= count;
}

HT_DCI_Point dci_point(const Json_Node& node) {
    node.expect_array(2, 2, "a point [x, y] of integers");
    return {static_cast<std::int32_t>(node.element(0).integer(-max_coordinate, max_coordinate)),
            static_cast<std::int32_t>(node.element(1).integer(-max_coordinate, max_coordinate)), 0};
}

HT_Point float_point(const Json_Node& node) {
    node.expect_array(2, 2, "a point [x, y] of numbers");
    constexpr double limit = static_cast<double>(max_coordinate);
    return {static_cast<float>(node.element(0).number(-limit, limit)),
            static_cast<float>(node.element(1).number(-limit, limit)), 0};
}

std::vector<HT_DCI_Point> dci_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget) {
    return points<HT_DCI_Point>(node, min_count, budget, "[x, y] of integers", dci_point);
}

std::vector<HT_Point> float_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget) {
    return points<HT_Point>(node, min_count, budget, "[x, y] of numbers", float_point);
}

}  // namespace trv8::input
