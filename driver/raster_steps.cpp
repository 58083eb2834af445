// Raster state of a picture.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::read_raster_color_mode() {}
void HPGL2_Driver::free_row_buffers() {}
