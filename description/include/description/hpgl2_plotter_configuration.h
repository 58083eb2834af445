#pragma once
// The driver's plotter configuration: the host's, built with all six parts present and empty.

#include "host/plotter_config.h"

class HT_HPGL2_Plotter_Configuration : public HT_Std_Plotter_Configuration {
public:
    // Throws HT_Error (message 100) naming the part that could not be created; leaves nothing.
    HT_HPGL2_Plotter_Configuration();
    ~HT_HPGL2_Plotter_Configuration() override;
};
