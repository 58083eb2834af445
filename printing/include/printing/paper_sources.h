#pragma once
// A model's paper sources ("P0" to "P21", as many as its row of the paper-source table holds),
// each with its kind on the model (roll, bypass feed or sheet source) and its number among the
// sources of that kind, counted from 1: what print systems name the sources by.

#include <string>
#include <vector>

#include "host/definition.h"

namespace trv8::printing {

enum class Source_Kind { roll, bypass, sheet };

struct Model_Source {
    std::string name;  // the configuration's source name, "P0"
    Source_Kind kind = Source_Kind::sheet;
    int number = 0;    // 1 for the first source of its kind
};

std::vector<Model_Source> model_paper_sources(const HT_Std_Plotter_Definition& model);

}  // namespace trv8::printing
