#pragma once
// A small set of numbers — model numbers (Device_ID) or source indexes — written as the list it
// holds, so the model tables read like lists of models. A number outside 0 to 31 is a member
// only of the set of every number, which is how "every other model" rows also take a Device_ID
// outside the data model.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace jobticket {

class Number_Set {
public:
    constexpr Number_Set(std::initializer_list<int> members) {
        for (int member : members) m_bits |= std::uint32_t{1} << member;  // a member above 31 does not compile
    }
    static constexpr Number_Set every() {
        Number_Set all{};
        all.m_every = true;
        return all;
    }
    constexpr bool is_every() const { return m_every; }
    constexpr bool contains(std::int32_t n) const {
        return m_every || (n >= 0 && n < 32 && ((m_bits >> n) & 1u) != 0);
    }

private:
    std::uint32_t m_bits = 0;
    bool m_every = false;
};

// The rows of the model tables that stand for "every other model": they come last.
inline constexpr Number_Set other_models = Number_Set::every();

// The first row whose `models` holds `device_id`; null when none does.
template <class Row, std::size_t N>
constexpr const Row* row_for_model(const Row (&rows)[N], std::int32_t device_id) {
    for (const Row& row : rows)
        if (row.models.contains(device_id)) return &row;
    return nullptr;
}

// The row of `device_id` in a table whose last row is every other model.
template <class Row, std::size_t N>
constexpr const Row& model_row(const Row (&rows)[N], std::int32_t device_id) {
    const Row* row = row_for_model(rows, device_id);
    return row ? *row : rows[N - 1];
}

template <class Row, std::size_t N>
constexpr bool ends_with_other_models(const Row (&rows)[N]) {
    return rows[N - 1].models.is_every();
}

}  // namespace jobticket
