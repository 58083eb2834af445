#pragma once
// Building options and choices field by field: most options leave most fields as they are.

#include <string>

#include "printing/print_options.h"

namespace trv8::printing {

inline Print_Option make_option(std::string keyword, std::string text, std::string text_ja, Option_Target target,
                                Option_Group group = Option_Group::general) {
    Print_Option option;
    option.keyword = std::move(keyword);
    option.text = std::move(text);
    option.text_ja = std::move(text_ja);
    option.target = target;
    option.group = group;
    return option;
}

inline Print_Choice make_choice(std::string keyword, std::string text, std::string text_ja, std::string value) {
    Print_Choice choice;
    choice.keyword = std::move(keyword);
    choice.text = std::move(text);
    choice.text_ja = std::move(text_ja);
    choice.value = std::move(value);
    return choice;
}

}  // namespace trv8::printing
