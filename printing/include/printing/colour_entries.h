#pragma once
// A model's resolution/colour/memory entries, named "<colour>_<dpi>" ("Color_600"), and the one
// choice of an entry that both print systems make: a PPD names the colour and the resolution of
// one entry, which must exist; IPP asks for colour or not and a resolution apart, and takes the
// entry nearest to it (the driver plots at the job's resolution whatever the entry's name).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/definition.h"
#include "host/plotter_caps.h"

namespace trv8::printing {

// The resolution an entry's name ends with ("Monochrome_300": 300); 0 when it names none.
int entry_dpi(std::u16string_view entry_name);

// Whether plotting with the entry is plotting in colour: an entry that is not monochrome
// (kind 3) and has colours (a count above 0), as the driver tells a colour device.
bool is_colour_entry(const HT_ResColorMem_Entry& entry);

struct Colour_Entry {
    std::u16string name;      // "Color_600"
    std::string colour_part;  // the name before its resolution, "Color"
    int dpi = 0;
    bool colour = false;      // is_colour_entry
};

// The model's entries whose names end with a resolution, in the model data's order.
std::vector<Colour_Entry> colour_entries(const HT_Std_Plotter_Definition& model);

enum class Dpi_Match { exact, nearest };

// Of the entries `wanted` accepts, the first of the resolution `dpi`, or with Dpi_Match::nearest
// the first of those whose resolution is nearest to it; null when there is none.
const Colour_Entry* choose_colour_entry(const std::vector<Colour_Entry>& entries,
                                        const std::function<bool(const Colour_Entry&)>& wanted, int dpi,
                                        Dpi_Match match);

}  // namespace trv8::printing
