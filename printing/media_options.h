#pragma once
// The media options: paper size with its printable area, paper source and media type.

#include <vector>

#include "printing/print_options.h"

namespace trv8::printing {

std::vector<Print_Option> media_options(const HT_Std_Plotter_Definition& model);

// The PageSize keyword of a size name: the size without its orientation word for portrait
// ("A1_縦": "A1"), with ".Transverse" for landscape ("A1_横": "A1.Transverse"); empty for a
// name that gives no ASCII keyword.
std::string page_size_keyword(std::u16string_view size_name);

}  // namespace trv8::printing
