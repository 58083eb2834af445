#pragma once
// The host's standard drawing routines: what the renderer does with a primitive that no driver
// routine takes, and what drivers fall back to for primitives they cannot draw exactly. They
// break the primitive into simpler ones and call the renderer's actions again.

#include "host/renderer.h"
#include "host/errors.h"
#include "host/geometry.h"
#include "host/image.h"
#include "host/rendition.h"

class HT_Renderer_Data;

// Raised by a standard routine for a primitive this host cannot draw; names the routine.
class HT_Not_Supported : public HT_Exception {
public:
    explicit HT_Not_Supported(const char* routine);
    const char* routine() const { return m_routine; }

private:
    const char* m_routine;
};

void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                       const HT_DCI_Point* points);
void HD_Standard_Draw_DCI_Polyline(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                   const HT_DCI_Point* points);
void HD_Standard_Draw_DC_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                 const HT_Point* points, const HT_RGB32* color);
void HD_Standard_Draw_DCI_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                                  const HT_DCI_Point* points, const HT_RGB32* color);
void HD_Standard_Draw_DCI_Elliptical_Arc(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                         const HT_DCI_Point& center, const HT_DCI_Point& radii, double start,
                                         double end, double rotation, const HT_RGB32* color);
void HD_Standard_Draw_DC_Elliptical_Arc(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_Point& center, const HT_Point& radii, double start, double end,
                                        double rotation, const HT_RGB32* color);
void HD_Standard_Draw_DCI_Dot(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_DCI_Point& position,
                              const HT_RGB32* color);
// Fills the area of the points (even-odd, within the rendition's clip contour) with lines
// `weight` dots wide and `step` dots apart, handed to the polyline action. The lines run at
// the angles of the rendition's hatch pattern; for any other fill pattern along the longer
// side, horizontal when `wide`. `cross` adds the lines at right angles to those.
void HD_Fill_2DI_Polygon(HT_Renderer_Data& renderer, const HT_Rendition& rendition, int count,
                         const HT_DCI_Point* points, int weight, float step, bool wide, bool cross);
void HD_Standard_Draw_DC_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_Point& position,
                               const HT_Shared_Image& image);
void HD_Standard_Draw_DCI_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                const HT_DCI_Point& position, const HT_Shared_Image& image);
void HD_Standard_Draw_DC_RGB_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_Point& first,
                                   const HT_Point& second, int row_bytes, const void* rows);
void HD_Standard_Draw_DCI_RGB_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                    const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                    const void* rows);
void HD_Standard_Draw_DC_Indexed_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                       const HT_Point& first, const HT_Point& second, int row_bytes,
                                       const void* rows);
void HD_Standard_Draw_DCI_Indexed_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                        const void* rows);
void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                        const void* rows, HT_Bitonal_Format format);

// Which standard routine serves which action.
template <int N>
struct HT_Standard_Action;
#define HT_STANDARD_ACTION(N, F)                 \
    template <>                                  \
    struct HT_Standard_Action<N> {               \
        static constexpr auto call = &F;         \
    }
HT_STANDARD_ACTION(13, HD_Standard_Draw_DCI_Polytriangle);
HT_STANDARD_ACTION(38, HD_Standard_Draw_DCI_Polyline);
HT_STANDARD_ACTION(73, HD_Standard_Draw_DC_Polygon);
HT_STANDARD_ACTION(75, HD_Standard_Draw_DCI_Polygon);
HT_STANDARD_ACTION(83, HD_Standard_Draw_DCI_Elliptical_Arc);
HT_STANDARD_ACTION(87, HD_Standard_Draw_DCI_Dot);
HT_STANDARD_ACTION(89, HD_Standard_Draw_DC_Image);
HT_STANDARD_ACTION(91, HD_Standard_Draw_DCI_Image);
HT_STANDARD_ACTION(96, HD_Standard_Draw_DC_RGB_Image);
HT_STANDARD_ACTION(97, HD_Standard_Draw_DCI_RGB_Image);
HT_STANDARD_ACTION(100, HD_Standard_Draw_DC_Indexed_Image);
HT_STANDARD_ACTION(101, HD_Standard_Draw_DCI_Indexed_Image);
HT_STANDARD_ACTION(105, HD_Standard_Draw_DCI_Bitonal_Image);
#undef HT_STANDARD_ACTION

template <int N, class... A>
void HT_Renderer_Data::draw_standard(const HT_Rendition& rendition, A&&... args) {
    HT_Standard_Action<N>::call(*this, rendition, std::forward<A>(args)...);
}
