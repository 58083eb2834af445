#pragma once
// The text of a model data file: nodes and properties, one statement a line (the format is
// documented in docs/model-data.md). Parsing is strict: the first thing the parser cannot use
// stops it with an HT_Exception whose message names the source, the line and the column and
// says what was expected there.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PM_Value {
    enum class Kind { integer, real, text };
    Kind kind = Kind::integer;
    std::int32_t integer = 0;
    double real = 0;
    std::u16string text;
    int column = 0;  // where the value starts, in characters from 1

    // The value as a number (integers and reals alike).
    double number() const { return kind == Kind::integer ? integer : real; }
    bool is_number() const { return kind != Kind::text; }
};

struct PM_Node;

// A child of a node: either a node of its own or a property with one or more values.
struct PM_Entry {
    std::u16string name;
    int line = 0, column = 0;       // where the name stands
    std::unique_ptr<PM_Node> node;  // null for a property
    std::vector<PM_Value> values;   // a property's values, in order

    bool is_node() const { return node != nullptr; }
};

struct PM_Node {
    std::vector<PM_Entry> entries;  // in file order; names are unique within a node

    const PM_Entry* find(std::u16string_view name) const;
};

// The root node of the text. `source_name` leads every error message.
PM_Node PM_Parse_Model_Data(std::string_view text, std::string_view source_name);
