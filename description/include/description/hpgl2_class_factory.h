#pragma once
// The driver's class factory: the host's standard factory with four creations of its own, the
// driver's caps loader, plotter capabilities, plotter configuration and plotter definition.
// Every other creation is the host's. A failed allocation answers null.

#include "host/class_factory.h"

class HT_HPGL2_Plotter_Class_Factory : public HT_Std_Plotter_Class_Factory {
public:
    HT_HPGL2_Plotter_Class_Factory();
    ~HT_HPGL2_Plotter_Class_Factory() override;

    HT_Smart_Pointer<HT_Caps_Loader> HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> handler) const override;
    // The three strings are not used.
    HT_Smart_Pointer<HT_Std_Plotter_Capabilities> HD_Create_Plotter_Capabilities(
        const char16_t* family, const char16_t* model, const char16_t* variant) const override;
    HT_Smart_Pointer<HT_Std_Plotter_Configuration> HD_Create_Plotter_Configuration(
        const char16_t* family, const char16_t* model, const char16_t* variant) const override;
    // Errors of the definition's construction pass to the caller; its memory is returned first.
    HT_Smart_Pointer<HT_Plotter_Definition> HD_Create_Plotter_Definition(
        HT_Smart_Pointer<HT_Error_Handler> handler) const override;

private:
    HT_Smart_Pointer<HT_Counted> m_reserved;  // starts null and nothing sets it; released with the factory
};
