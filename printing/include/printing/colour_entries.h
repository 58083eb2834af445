#pragma once
// The names of a model's resolution/colour/memory entries: "<colour>_<dpi>" ("Color_600").

#include <string_view>

namespace trv8::printing {

// The resolution an entry's name ends with ("Monochrome_300": 300); 0 when it names none.
int entry_dpi(std::u16string_view entry_name);

}  // namespace trv8::printing
