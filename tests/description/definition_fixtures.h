#pragma once
// Host definitions with chosen custom settings and resolution/colour/memory entries.

#include <optional>
#include <vector>

#include "host/class_factory.h"

namespace trv8::test {

// A host definition with capabilities and a configuration, each with its custom part and its
// resolution/colour/memory part.
HT_Smart_Pointer<HT_Std_Plotter_Definition> host_definition();

// Declares Device_ID among the capabilities (with `capability`) and stores it as an item (with
// `item`); an absent value leaves that side out.
void set_device_id(HT_Std_Plotter_Definition& definition, std::optional<long> capability, std::optional<long> item);

}  // namespace trv8::test
