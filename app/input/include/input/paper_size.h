#pragma once
// Changing the paper size of a media configuration, for a configuration's size and for a
// document's chosen one alike.

#include "host/plotter_caps.h"
#include "host/plotter_config.h"

namespace trv8::input {

// Puts the media on `size`: its name, and a printable area that keeps the margins the
// configured size leaves around its printable area (none when the configured size is not
// among `sizes`), at least 1 mm each way.
void use_paper_size(HT_Media_Configuration& media, const HT_Media_Capabilities& sizes, const HT_Media_Size& size);

}  // namespace trv8::input
