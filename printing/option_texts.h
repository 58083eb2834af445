#pragma once
// English names of the labels the model option tables carry in Japanese (output trays, folds,
// end emulations): a choice keyword and a text for each.

#include <optional>
#include <string>
#include <string_view>

namespace trv8::printing {

struct Label_Text {
    std::string keyword, text;
};

// None for a label the list does not know.
std::optional<Label_Text> english_label(std::u16string_view japanese);

}  // namespace trv8::printing
