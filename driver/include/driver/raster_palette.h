#pragma once
// The RTL colour set-up of a raster by its mode: the configure-image-data block of contone
// rasters and the palette entries each mode programs.

#include "jobticket/command_sink.h"

// "*v6W" and its six bytes (contone only).
void write_configure_image_data(Command_Sink& sink, bool color_raster);
// The palette of the mode: black and white, a gray ramp, the eight dither colours, or none.
void program_raster_palette(Command_Sink& sink, bool contone, bool color_raster);
