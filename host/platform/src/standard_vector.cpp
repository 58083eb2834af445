// The standard routines for lines, areas, arcs and dots.
#include "host/standard_draw.h"

#define NOT_SUPPORTED(name, ...) \
    void name(__VA_ARGS__) { throw HT_Not_Supported(#name); }

NOT_SUPPORTED(HD_Standard_Draw_DCI_Polytriangle, HT_Renderer_Data&, const HT_Rendition&, int, const HT_DCI_Point*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Polyline, HT_Renderer_Data&, const HT_Rendition&, int, const HT_DCI_Point*)
NOT_SUPPORTED(HD_Standard_Draw_DC_Polygon, HT_Renderer_Data&, const HT_Rendition&, int, const HT_Point*, const HT_RGB32*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Polygon, HT_Renderer_Data&, const HT_Rendition&, int, const HT_DCI_Point*,
              const HT_RGB32*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Elliptical_Arc, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&,
              const HT_DCI_Point&, double, double, double, const HT_RGB32*)
NOT_SUPPORTED(HD_Standard_Draw_DC_Elliptical_Arc, HT_Renderer_Data&, const HT_Rendition&, const HT_Point&,
              const HT_Point&, double, double, double, const HT_RGB32*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Dot, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&, const HT_RGB32*)
