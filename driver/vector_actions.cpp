// Polylines, polygons, triangle strips, arcs, circles and points.
#include "driver/hpgl2_driver.h"

// Drawn by the vector code; until then these draw nothing.
void HPGL2_Driver::draw_polyline(const HT_Rendition&, int, const HT_DCI_Point*) {}
void HPGL2_Driver::draw_polygon(const HT_Rendition&, int, const HT_DCI_Point*, const HT_RGB32*) {}
void HPGL2_Driver::draw_polygon_float(const HT_Rendition&, int, const HT_Point*, const HT_RGB32*) {}
void HPGL2_Driver::draw_polytriangle(const HT_Rendition&, int, const HT_DCI_Point*) {}
void HPGL2_Driver::draw_elliptical_arc(const HT_Rendition&, const HT_DCI_Point&, const HT_DCI_Point&, double, double,
                                       double, const HT_RGB32*) {}
void HPGL2_Driver::draw_dot(const HT_Rendition&, const HT_DCI_Point&, const HT_RGB32*) {}
