/*
 * Turns parsed entries into checked C++ values, or throws an exception that names the place and
 * what was found there. The typed readers test the shape of an entry first, then its kind and
 * range, and send a mismatch through expected() or straight to fail(), which builds the message.
 * Neither of those returns, so code after a check may rely on it. The only state is the source
 * name used in messages.
 */
#include "pm_fields.h"

#include "host/errors.h"
#include "host/ht_string.h"
#include "host/pm_object.h"

namespace {

// Wraps the limit in a PM_Value so that messages spell limits and file values the same way.
std::string number_text(double number) {
    PM_Value value;
    value.kind = PM_Value::Kind::real;
    value.real = number;
    return HT_Utf8(PM_Value_Text(value));
}

std::string kind_text(const PM_Value& value) {
    switch (value.kind) {
        case PM_Value::Kind::integer: return "the integer " + std::to_string(value.integer);
        case PM_Value::Kind::real: return "the number " + HT_Utf8(PM_Value_Text(value));
        case PM_Value::Kind::text: return "a text";
    }
    return "a value";
}

}  // namespace

void PM_Fields::fail(const PM_Entry& entry, int column, const std::string& what) const {
    throw HT_Exception(HT_Utf16(m_source + ":" + std::to_string(entry.line) + ":" + std::to_string(column) + ": " +
                                HT_Utf8(entry.name) + ": " + what));
}

// Describes the entry by shape first: a node, then a count such as "3 values", and only for
// exactly one value its kind.
std::string PM_Fields::found(const PM_Entry& entry) const {
    if (entry.is_node()) return "a node";
    if (entry.values.size() != 1) return std::to_string(entry.values.size()) + " values";
    return kind_text(entry.values.front());
}

void PM_Fields::expected(const PM_Entry& entry, const std::string& what) const {
    // Points at the first value where there is one; a node has none, so its name's column is used.
    int column = entry.values.empty() ? entry.column : entry.values.front().column;
    fail(entry, column, "expected " + what + ", found " + found(entry));
}

const PM_Node& PM_Fields::node(const PM_Entry& entry) const {
    if (!entry.is_node()) expected(entry, "a node");
    return *entry.node;
}

const PM_Value& PM_Fields::value(const PM_Entry& entry) const {
    if (entry.is_node() || entry.values.size() != 1) expected(entry, "one value");
    return entry.values.front();
}

long PM_Fields::integer(const PM_Entry& entry, long min, long max) const {
    std::string wanted = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    // The kind must be integer as well: 1.0 is refused even where 1 would be in range.
    if (entry.is_node() || entry.values.size() != 1 || entry.values.front().kind != PM_Value::Kind::integer)
        expected(entry, wanted);
    long v = entry.values.front().integer;
    if (v < min || v > max) expected(entry, wanted);
    return v;
}

bool PM_Fields::flag(const PM_Entry& entry) const { return integer(entry, 0, 1) != 0; }

std::u16string PM_Fields::text(const PM_Entry& entry) const {
    if (entry.is_node() || entry.values.size() != 1 || entry.values.front().kind != PM_Value::Kind::text)
        expected(entry, "a quoted text");
    return entry.values.front().text;
}

std::vector<double> PM_Fields::numbers(const PM_Entry& entry, std::size_t count, double min, double max) const {
    std::string wanted = std::to_string(count) + " numbers from " + number_text(min) + " to " + number_text(max);
    if (entry.is_node() || entry.values.size() != count) expected(entry, wanted);
    std::vector<double> out;
    // Values are checked one by one so that the message carries the column of the offending value,
    // not that of the first. Both limits are allowed values.
    for (const PM_Value& v : entry.values) {
        if (!v.is_number()) fail(entry, v.column, "expected " + wanted + ", found a text");
        if (v.number() < min || v.number() > max)
            fail(entry, v.column, "expected " + wanted + ", found " + HT_Utf8(PM_Value_Text(v)));
        out.push_back(v.number());
    }
    return out;
}

void PM_Fields::only(const PM_Node& node, std::initializer_list<std::u16string_view> known) const {
    for (const PM_Entry& entry : node.entries) {
        // The list of known names is built during the search, so it is complete when the message
        // needs it. Entries are tried in file order, and the first unknown one ends the check.
        bool ok = false;
        std::string list;
        for (std::u16string_view name : known) {
            ok = ok || name == entry.name;
            list += (list.empty() ? "" : ", ") + HT_Utf8(name);
        }
        if (!ok) fail(entry, entry.column, "unknown name (expected one of: " + list + ")");
    }
}
