#include "description/hpgl2_plotter_definition.h"

HT_HPGL2_Plotter_Definition::HT_HPGL2_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> handler)
    : HT_Std_Plotter_Definition(std::move(handler)) {}

HT_HPGL2_Plotter_Definition::~HT_HPGL2_Plotter_Definition() = default;
