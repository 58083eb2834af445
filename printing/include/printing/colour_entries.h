#pragma once
// The names of a model's resolution/colour/memory entries: "<colour>_<dpi>" ("Color_600").

#include <string_view>

#include "host/plotter_caps.h"

namespace trv8::printing {

// The resolution an entry's name ends with ("Monochrome_300": 300); 0 when it names none.
int entry_dpi(std::u16string_view entry_name);

// Whether plotting with the entry is plotting in colour: an entry that is not monochrome
// (kind 3) and has colours (a count above 0), as the driver tells a colour device.
bool is_colour_entry(const HT_ResColorMem_Entry& entry);

}  // namespace trv8::printing
