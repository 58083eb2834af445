#pragma once
// Field-by-field comparison of two plotter definitions, as far as configuration files carry them.

#include "host/definition.h"

namespace trv8::input::testing {

// Adds a test failure for every field in which the two differ.
void expect_same_definition(const HT_Std_Plotter_Definition& expected, const HT_Std_Plotter_Definition& actual);

}  // namespace trv8::input::testing
