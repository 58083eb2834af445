#pragma once
// Values of the drawing file: device points and lists of them, within the drawing's limits.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "json_node.h"

namespace trv8::input {

// Coordinates stay well inside 32 bits, so the driver's mirroring and rounding cannot overflow.
constexpr std::int64_t max_coordinate = 1'000'000'000;

// What is left of one of the drawing's limits: every list of points, and every image, takes its
// share before it is read.
class Drawing_Budget {
public:
    // `unit` names what is counted, in the plural ("points").
    Drawing_Budget(std::uint64_t max, const char* unit) : m_max(max), m_left(max), m_unit(unit) {}
    void take(std::uint64_t count, const Json_Node& where);

private:
    std::uint64_t m_max, m_left;
    const char* m_unit;
};

HT_DCI_Point dci_point(const Json_Node& node);  // [x, y], integers
HT_Point float_point(const Json_Node& node);    // [x, y], numbers

// A list of at least `min_count` points.
std::vector<HT_DCI_Point> dci_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget);
std::vector<HT_Point> float_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget);

}  // namespace trv8::input
