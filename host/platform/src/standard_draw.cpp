// Standard routines this host cannot draw yet report themselves by name.
#include "host/standard_draw.h"

HT_Not_Supported::HT_Not_Supported(const char* routine)
    : HT_Exception(HT_Utf16(std::string(routine) + ": this primitive is not supported by the host")),
      m_routine(routine) {}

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
NOT_SUPPORTED(HD_Standard_Draw_DC_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_Point&,
              const HT_Shared_Image&)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&,
              const HT_Shared_Image&)
NOT_SUPPORTED(HD_Standard_Draw_DC_RGB_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_Point&, const HT_Point&,
              int, const void*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_RGB_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&,
              const HT_DCI_Point&, int, const void*)
NOT_SUPPORTED(HD_Standard_Draw_DC_Indexed_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_Point&,
              const HT_Point&, int, const void*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Indexed_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&,
              const HT_DCI_Point&, int, const void*)
NOT_SUPPORTED(HD_Standard_Draw_DCI_Bitonal_Image, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point&,
              const HT_DCI_Point&, int, const void*, HT_Bitonal_Format)
