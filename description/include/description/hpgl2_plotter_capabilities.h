#pragma once
// The driver's plotter capabilities: the host's, built with all eight parts present and empty
// (the host fills them from the model data).

#include "host/plotter_caps.h"

class HT_HPGL2_Plotter_Capabilities : public HT_Std_Plotter_Capabilities {
public:
    // Throws HT_Error (message 100) naming the part that could not be created; leaves nothing.
    HT_HPGL2_Plotter_Capabilities();
    ~HT_HPGL2_Plotter_Capabilities() override;
};
