// HP-GL/2 command emitters and the pen state they keep.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::emit_page_advance() {}
void HPGL2_Driver::emit_replot(int) {}
