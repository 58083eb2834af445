/*
 * Reads points and lists of points from JSON nodes into device coordinates, failing at the node
 * where a value or a count breaks a limit. A list is checked for its shape, charged to the budget
 * and only then read point by point. Coordinates of integer points in dots are taken as written;
 * in other units the number is checked in its own unit, then multiplied and rounded. Functions
 * given a Json_Node report failure through that node, while scaled_number and try_take report it
 * in their result.
 */
#include "drawing_values.h"

#include <algorithm>
#include <cmath>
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
    // Charged before the reserve, so a list over the limit takes no memory for its points. The
    // array check above sets no upper bound; this is the one that does.
    budget.take(count, node);
    std::vector<P> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(read_point(node.element(i)));
    return list;
}

// The range of a length in the drawing's unit: it is checked there, so that no scaled value can
// overflow.
double lowest_in_units(std::int64_t min, double dots_per_unit) { return double(min) / dots_per_unit; }
double highest_in_units(std::int64_t max, double dots_per_unit) { return double(max) / dots_per_unit; }

// Callers check the range first, which keeps the product within what llround can return. The clamp
// catches a value at the very limit whose division and multiplication round to just past it. At
// 600 dots per inch a millimetre is about 23.622 dots, so 10 mm gives 236.22 and becomes 236.
std::int64_t nearest_dot(double value, double dots_per_unit, std::int64_t min, std::int64_t max) {
    return std::clamp(std::llround(value * dots_per_unit), static_cast<long long>(min), static_cast<long long>(max));
}

}  // namespace

void Drawing_Budget::take(std::uint64_t count, const Json_Node& where) {
    if (!try_take(count))
        where.fail("the drawing has more than " + std::to_string(m_max) + " " + m_unit + ", the most a drawing may have");
}

bool Drawing_Budget::try_take(std::uint64_t count) {
    // Compared before subtracting, since the unsigned remainder would wrap round. With 5 left,
    // taking 5 leaves 0, while taking 6 is refused and leaves 5.
    if (count > m_left) return false;
    m_left -= count;
    return true;
}

std::int64_t scaled_length(const Json_Node& node, double dots_per_unit, bool dots, std::int64_t min, std::int64_t max) {
    if (dots) return node.integer(min, max);
    const double value = node.number(lowest_in_units(min, dots_per_unit), highest_in_units(max, dots_per_unit));
    return nearest_dot(value, dots_per_unit, min, max);
}

std::optional<std::int64_t> scaled_number(double value, double dots_per_unit, std::int64_t min, std::int64_t max) {
    // NaN compares false with both bounds, so without the isfinite test it would reach the
    // rounding.
    if (!std::isfinite(value) || value < lowest_in_units(min, dots_per_unit) || value > highest_in_units(max, dots_per_unit))
        return std::nullopt;
    return nearest_dot(value, dots_per_unit, min, max);
}

HT_DCI_Point dci_point(const Json_Node& node, const Drawing_Scale& scale) {
    node.expect_array(2, 2, scale.dots ? "a point [x, y] of integers" : "a point [x, y] of numbers");
    return {static_cast<std::int32_t>(scaled_length(node.element(0), scale.x, scale.dots, -max_coordinate, max_coordinate)),
            static_cast<std::int32_t>(scaled_length(node.element(1), scale.y, scale.dots, -max_coordinate, max_coordinate)),
            0};
}

HT_Point float_point(const Json_Node& node, const Drawing_Scale& scale) {
    node.expect_array(2, 2, "a point [x, y] of numbers");
    constexpr double limit = static_cast<double>(max_coordinate);
    auto coordinate = [&](std::size_t i, double dots_per_unit) {
        // Scaled in double and narrowed last, with no rounding to a whole dot: 236.22 keeps its
        // fraction as far as a float can hold it.
        return static_cast<float>(node.element(i).number(-limit / dots_per_unit, limit / dots_per_unit) * dots_per_unit);
    };
    return {coordinate(0, scale.x), coordinate(1, scale.y), 0};
}

std::vector<HT_DCI_Point> dci_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget,
                                     const Drawing_Scale& scale) {
    return points<HT_DCI_Point>(node, min_count, budget, scale.dots ? "[x, y] of integers" : "[x, y] of numbers",
                                [&](const Json_Node& n) { return dci_point(n, scale); });
}

std::vector<HT_Point> float_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget,
                                   const Drawing_Scale& scale) {
    return points<HT_Point>(node, min_count, budget, "[x, y] of numbers",
                            [&](const Json_Node& n) { return float_point(n, scale); });
}

}  // namespace trv8::input
