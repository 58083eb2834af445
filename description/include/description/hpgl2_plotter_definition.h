#pragma once
// The driver's plotter definition: what the host and the rendering driver know of the device.

#include "host/definition.h"

class HT_HPGL2_Plotter_Definition : public HT_Std_Plotter_Definition {
public:
    explicit HT_HPGL2_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> handler);
    ~HT_HPGL2_Plotter_Definition() override;
};
