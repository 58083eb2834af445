// The drawing actions the driver installs in the host's action table, and their routines.
#include "driver/hpgl2_driver.h"

namespace {

// The cast undoes the conversion of the `this` that install_drawing_actions registers, so these
// routines may only be installed with an HPGL2_Driver as their object; nothing checks the type at
// run time.
HPGL2_Driver& driver_of(void* object) { return *static_cast<HPGL2_Driver*>(object); }

void polytriangle(void* self, HT_Renderer_Data&, const HT_Rendition& r, int count, const HT_DCI_Point* points) {
    driver_of(self).draw_polytriangle(r, count, points);
}
void polyline(void* self, HT_Renderer_Data&, const HT_Rendition& r, int count, const HT_DCI_Point* points) {
    driver_of(self).draw_polyline(r, count, points);
}
// The floating-point vertices go on unconverted, unlike the position in shared_image_float, so
// draw_polygon_float does its own conversion to plotter units.
void polygon_float(void* self, HT_Renderer_Data&, const HT_Rendition& r, int count, const HT_Point* points,
                   const HT_RGB32* color) {
    driver_of(self).draw_polygon_float(r, count, points, color);
}
void polygon(void* self, HT_Renderer_Data&, const HT_Rendition& r, int count, const HT_DCI_Point* points,
             const HT_RGB32* color) {
    driver_of(self).draw_polygon(r, count, points, color);
}
void elliptical_arc(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& center,
                    const HT_DCI_Point& radii, double start, double end, double rotation, const HT_RGB32* color) {
    driver_of(self).draw_elliptical_arc(r, center, radii, start, end, rotation, color);
}
void dot(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& position, const HT_RGB32* color) {
    driver_of(self).draw_dot(r, position, color);
}
void shared_image_float(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_Point& position,
                        const HT_Shared_Image& image) {
    // The casts cut toward zero and do not round as hpgl2_round does: 10.9 becomes 10 and -0.7
    // becomes 0. Coordinates must fit 32 bits. From here on both image actions share
    // draw_shared_image.
    HT_DCI_Point p{static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y),
                   static_cast<std::int32_t>(position.z)};
    driver_of(self).draw_shared_image(r, p, image);
}
void shared_image(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& position,
                  const HT_Shared_Image& image) {
    driver_of(self).draw_shared_image(r, position, image);
}
void nothing(void*, HT_Renderer_Data&) {}

}  // namespace

// The constructor calls this after set_standard_actions(false). The DC actions deliver HT_Point
// coordinates and the DCI actions integer HT_DCI_Point ones, so a routine must have the parameter
// list of the action it is paired with.
void HPGL2_Driver::install_drawing_actions() {
    install_action<HT_ACTION_DCI_POLYTRIANGLE>(this, polytriangle);
    install_action<HT_ACTION_DCI_POLYLINE>(this, polyline);
    install_action<HT_ACTION_DC_POLYGON>(this, polygon_float);
    install_action<HT_ACTION_DCI_POLYGON>(this, polygon);
    install_action<HT_ACTION_DCI_ELLIPTICAL_ARC>(this, elliptical_arc);
    install_action<HT_ACTION_DCI_DOT>(this, dot);
    install_action<HT_ACTION_DC_IMAGE>(this, shared_image_float);
    install_action<HT_ACTION_DCI_IMAGE>(this, shared_image);
    install_action<HT_ACTION_NO_OP>(this, nothing);
}
