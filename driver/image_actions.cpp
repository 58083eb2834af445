// Image actions: shared images converted band by band, and pre-converted rows.
#include "driver/hpgl2_driver.h"

// Drawn by the raster code; until then shared images draw nothing.
void HPGL2_Driver::draw_shared_image(const HT_Rendition&, const HT_DCI_Point&, const HT_Shared_Image&) {}
