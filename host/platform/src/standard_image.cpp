// The standard routines for images.
#include "host/standard_draw.h"

#define NOT_SUPPORTED(name, ...) \
    void name(__VA_ARGS__) { throw HT_Not_Supported(#name); }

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
