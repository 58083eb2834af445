// The HP-GL/2 page frame and page-start definitions.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::setup_page() {}
void HPGL2_Driver::define_pen_colors() {}
void HPGL2_Driver::set_default_line_attributes() {}
void HPGL2_Driver::set_merge_control() {}
