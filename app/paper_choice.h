#pragma once
// `--size auto`: the smallest paper size of the model that holds a document page.

#include <optional>

#include "host/plotter_caps.h"
#include "host/plotter_config.h"

namespace trv8::app {

// The smallest size (by area) whose sheet holds a page of `width` x `height` millimetres, turned
// when `rotate` allows; the largest when none does; none when the model lists no sizes.
std::optional<HT_Media_Size> smallest_holding_size(const HT_Media_Capabilities& sizes, double width, double height,
                                                   bool rotate);

// Putting the media on the size chosen: input::use_paper_size (input/paper_size.h).

}  // namespace trv8::app
