#pragma once
// Values of the drawing file: device points and lists of them, within the drawing's limits.

#include <cstddef>
#include <vector>

#include "host/geometry.h"
#include "json_node.h"

namespace trv8::input {

// Coordinates stay well inside 32 bits, so the driver's mirroring and rounding cannot overflow.
constexpr std::int64_t max_coordinate = 1'000'000'000;

// What is left of the drawing's point limit; every list of points takes its share first.
class Point_Budget {
public:
    explicit Point_Budget(std::size_t max_points) : m_max(max_points), m_left(max_points) {}
    void take(std::size_t count, const Json_Node& where);

private:
    std::size_t m_max, m_left;
};

HT_DCI_Point dci_point(const Json_Node& node);  // [x, y], integers
HT_Point float_point(const Json_Node& node);    // [x, y], numbers

// A list of at least `min_count` points.
std::vector<HT_DCI_Point> dci_points(const Json_Node& node, std::size_t min_count, Point_Budget& budget);
std::vector<HT_Point> float_points(const Json_Node& node, std::size_t min_count, Point_Budget& budget);

}  // namespace trv8::input
