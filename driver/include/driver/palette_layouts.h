#pragma once
// The palettes the colour modes start from.

#include "host/palette.h"
#include "host/plotter_config.h"

// Entries 1 to 7 the seven basic colours black, red, green, yellow, blue, magenta, cyan;
// entries 8 to 223 a 6-level colour cube; entries 224 to 255 a 32-step gray ramp, or black
// without `gray_ramp`. Entry 0 stays unused. With the ramp this is the dynamic-pen palette,
// whose pens 1 to 7 are re-coloured on demand.
void fill_pen_palette(HT_Palette& palette, bool gray_ramp);
// 256 grays from entry 0.
void fill_gray_palette(HT_Palette& palette);
// Each physical pen numbered 1 to 255 sets its entry to the pen's colour; pens numbered
// outside that range have no entry and are skipped.
void fill_physical_pen_palette(HT_Palette& palette, const HT_Pen_Configuration& pens);
