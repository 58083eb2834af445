// Pens, colours and line attributes, written only when they change.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::reset_attribute_cache() { m_attributes = Attribute_Cache{}; }
