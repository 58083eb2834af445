// Custom settings into driver state, and the colour mode of the job.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::load_custom_settings() {}
int HPGL2_Driver::setup_color_mode() { return 0; }
