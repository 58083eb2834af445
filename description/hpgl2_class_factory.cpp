/*
 * Creates the HPGL2 versions of the objects a plotter driver is built from, and hands each one
 * back as a base class smart pointer. Callers therefore work with the base interfaces and do not
 * name the concrete types.
 */
#include "description/hpgl2_class_factory.h"

#include "description/hpgl2_plotter_capabilities.h"
#include "description/hpgl2_plotter_configuration.h"
#include "description/hpgl2_plotter_definition.h"
#include "host/pm_caps_loader.h"

HT_HPGL2_Plotter_Class_Factory::HT_HPGL2_Plotter_Class_Factory() = default;

// Resetting in the body releases m_reserved before the other members and the base class are
// destroyed.
HT_HPGL2_Plotter_Class_Factory::~HT_HPGL2_Plotter_Class_Factory() { m_reserved.reset(); }

// The handler is taken by value and moved on, so the loader receives this call's own pointer.
HT_Smart_Pointer<HT_Caps_Loader> HT_HPGL2_Plotter_Class_Factory::HD_Create_Caps_Loader(
    HT_Smart_Pointer<HT_Error_Handler> handler) const {
    return HT_Smart_Pointer<HT_Caps_Loader>(new PM_DRC_Caps_Loader(std::move(handler)));
}

// The three text arguments are ignored; the object is default constructed whatever they hold.
HT_Smart_Pointer<HT_Std_Plotter_Capabilities> HT_HPGL2_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(
    const char16_t*, const char16_t*, const char16_t*) const {
    return HT_Smart_Pointer<HT_Std_Plotter_Capabilities>(new HT_HPGL2_Plotter_Capabilities);
}

HT_Smart_Pointer<HT_Std_Plotter_Configuration> HT_HPGL2_Plotter_Class_Factory::HD_Create_Plotter_Configuration(
    const char16_t*, const char16_t*, const char16_t*) const {
    return HT_Smart_Pointer<HT_Std_Plotter_Configuration>(new HT_HPGL2_Plotter_Configuration);
}

HT_Smart_Pointer<HT_Plotter_Definition> HT_HPGL2_Plotter_Class_Factory::HD_Create_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> handler) const {
    return HT_Smart_Pointer<HT_Plotter_Definition>(new HT_HPGL2_Plotter_Definition(std::move(handler)));
}
