#pragma once
// Values of the drawing file: device points and lists of them, within the drawing's limits.

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // As take, without a place to name: false, and nothing taken, where take would fail.
    bool try_take(std::uint64_t count);

private:
    std::uint64_t m_max, m_left;
    const char* m_unit;
};

// Device dots per drawing unit, across and up. Dots are taken as they are, integers; other
// units are numbers, scaled and rounded to the nearest dot (kept as numbers by float points).
struct Drawing_Scale {
    double x = 1, y = 1;
    bool dots = true;
};

// A length of the drawing in dots at `dots_per_unit`, which must lie in [min, max] dots.
std::int64_t scaled_length(const Json_Node& node, double dots_per_unit, bool dots, std::int64_t min, std::int64_t max);

// A number as the file writes it, read without a parsed value: `integer` when it is written
// without fraction or exponent (and `whole` is then its value).
struct Written_Number {
    double value = 0;
    std::int64_t whole = 0;
    bool integer = false;
};
// A number of a drawing in a physical unit as scaled_length reads it; nothing where that fails.
std::optional<std::int64_t> scaled_number(double value, double dots_per_unit, std::int64_t min, std::int64_t max);
// As scaled_length; nothing where that would fail. Called for every coordinate: inline.
inline std::optional<std::int64_t> scaled_length(const Written_Number& number, double dots_per_unit, bool dots,
                                                 std::int64_t min, std::int64_t max) {
    if (!dots) return scaled_number(number.value, dots_per_unit, min, max);
    if (!number.integer || number.whole < min || number.whole > max) return std::nullopt;
    return number.whole;
}

HT_DCI_Point dci_point(const Json_Node& node, const Drawing_Scale& scale);  // [x, y], integers in dots
HT_Point float_point(const Json_Node& node, const Drawing_Scale& scale);    // [x, y], numbers

// A list of at least `min_count` points.
std::vector<HT_DCI_Point> dci_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget,
                                     const Drawing_Scale& scale);
std::vector<HT_Point> float_points(const Json_Node& node, std::size_t min_count, Drawing_Budget& budget,
                                   const Drawing_Scale& scale);

}  // namespace trv8::input
