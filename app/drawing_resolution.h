#pragma once
// The device dots per inch a job's drawing is in: what a drawing in millimetres or inches is
// scaled by.

#include "host/definition.h"
#include "input/drawing.h"

namespace trv8::app {

// As the driver sets up its window: the configured resolution on a device without physical
// pens, the plotter unit (1016 to the inch) on one with pens or without a resolution.
input::Drawing_Resolution drawing_resolution(const HT_Std_Plotter_Definition& definition);

}  // namespace trv8::app
