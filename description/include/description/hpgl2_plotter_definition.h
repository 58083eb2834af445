#pragma once
// The driver's plotter definition: what the host and the rendering driver know of the device.
// Construction reads the family and model names from the model data file beside the driver
// module and builds empty capabilities, a default configuration and a shoebox.

#include <memory>

#include "host/definition.h"
#include "host/ht_string.h"
#include "host/palette.h"

class HT_HPGL2_Plotter_Class_Factory;

class HT_HPGL2_Plotter_Definition : public HT_Std_Plotter_Definition {
public:
    // Throws HT_Error (messages 100 and 103) or the host exception of a malformed model data
    // file, with the definition's location added; nothing is left behind.
    explicit HT_HPGL2_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> handler);
    ~HT_HPGL2_Plotter_Definition() override;

    bool Custom_Config_UI_Available() const override { return true; }
    // Opens the settings dialog that fits the model (Device_ID); true when the user confirmed it.
    bool CustomConfigure(HWND parent) override;
    // The host's long-plot dialog serves this driver.
    bool Longplot_UI_Available() const override { return true; }
    bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) const override;
    // Fills the palette with the device's own colours: cyan, magenta, yellow and black on a
    // colour device, black alone otherwise. False without a palette or resolution/colour/memory
    // capabilities.
    bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const override;

private:
    void initMetaCaps();
    void init_plotter_capabilities();
    void init_default_configuration();
    void init_shoebox();
    const HT_HPGL2_Plotter_Class_Factory& factory() const;

    std::unique_ptr<HT_HPGL2_Plotter_Class_Factory> m_cf;
};
