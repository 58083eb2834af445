#pragma once
// Typed reads of model data properties. Whatever does not fit fails with an HT_Exception at the
// entry's or the value's place: "<file>:<line>:<column>: <name>: expected ..., found ...".

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/pm_model_data.h"

class PM_Fields {
public:
    explicit PM_Fields(std::string source_name) : m_source(std::move(source_name)) {}

    [[noreturn]] void fail(const PM_Entry& entry, int column, const std::string& what) const;
    [[noreturn]] void expected(const PM_Entry& entry, const std::string& what) const;

    const PM_Node& node(const PM_Entry& entry) const;
    const PM_Value& value(const PM_Entry& entry) const;  // exactly one value
    long integer(const PM_Entry& entry, long min, long max) const;
    bool flag(const PM_Entry& entry) const;  // 0 or 1
    std::u16string text(const PM_Entry& entry) const;
    // Exactly `count` numbers from min to max.
    std::vector<double> numbers(const PM_Entry& entry, std::size_t count, double min, double max) const;
    // Fails at the first entry of `node` whose name is not one of `known`.
    void only(const PM_Node& node, std::initializer_list<std::u16string_view> known) const;

    const std::string& source() const { return m_source; }

private:
    std::string found(const PM_Entry& entry) const;

    std::string m_source;
};
