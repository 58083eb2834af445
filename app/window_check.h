#pragma once
// A drawing that reaches beyond the window of the configured paper: the part outside is cut off,
// so the user is told, with the drawing's extent and the window's size.

#include <ostream>

#include "host/definition.h"
#include "input/drawing.h"

namespace trv8::app {

// Writes a warning to `err` when the drawing goes beyond the window; answers whether it did.
bool warn_beyond_window(const input::Drawing& drawing, const HT_Std_Plotter_Definition& definition, std::ostream& err);

}  // namespace trv8::app
