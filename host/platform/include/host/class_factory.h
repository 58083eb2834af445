#pragma once
// The standard class factory: creates the host's plotter objects. Every creation answers null
// when the host is out of memory. Drivers derive their own factory and replace the creations
// of the classes they specialise.

#include <string>
#include <string_view>
#include <vector>

#include "host/custom.h"
#include "host/definition.h"
#include "host/object.h"
#include "host/plotter_caps.h"
#include "host/plotter_config.h"
#include "host/plotter_io.h"

// Fills a plotter definition from a family's model data file: what a model offers (the
// capabilities) and its stored settings (the configuration).
class HT_Caps_Loader : public HT_Counted {
public:
    // The models of the file, in file order. Throws HT_Exception when the file cannot be read
    // or is malformed.
    virtual std::vector<std::u16string> model_names(const char16_t* path) const = 0;
    // The first model whose custom capability `key` holds the integer `value`; empty when none.
    virtual std::u16string find_model(const char16_t* path, std::u16string_view key, long value) const = 0;
    // Fills the definition's capabilities and configuration with the model `model`. Throws
    // HT_Exception naming the file and, for a value it cannot use, the line and column.
    virtual void load_model(const char16_t* path, std::u16string_view model, HT_Plotter_Definition& definition) const = 0;
};

class HT_Std_Plotter_Class_Factory : public HT_Object {
public:
    virtual ~HT_Std_Plotter_Class_Factory() = default;

    virtual HT_Smart_Pointer<HT_Caps_Loader> HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler>) const { return nullptr; }
    virtual HT_Smart_Pointer<HT_Std_Long_Custom_Data> HD_Create_Long_Custom_Data() const;
    virtual HT_Smart_Pointer<HT_Std_Double_Custom_Data> HD_Create_Double_Custom_Data() const;
    virtual HT_Smart_Pointer<HT_Std_Boolean_Custom_Data> HD_Create_Boolean_Custom_Data() const;
    virtual HT_Smart_Pointer<HT_Std_String_Custom_Data> HD_Create_String_Custom_Data() const;
    virtual HT_Smart_Pointer<HT_Std_Custom_Capability> HD_Create_Custom_Capability(
        std::u16string key, HT_Smart_Pointer<HT_Custom_Data> data) const;
    virtual HT_Smart_Pointer<HT_Std_Custom_Capabilities> HD_Create_Custom_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Std_Custom_Config_Item> HD_Create_Custom_Config_Item() const;
    virtual HT_Smart_Pointer<HT_Std_Custom_Configurations> HD_Create_Custom_Configurations() const;
    virtual HT_Smart_Pointer<HT_InitTerm_Capabilities> HD_Create_InitTerm_Capabilities() const;
    virtual HT_Smart_Pointer<HT_InitTerm_Configuration> HD_Create_InitTerm_Configuration() const;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Configuration> HD_Create_Plotter_IO_Configuration() const;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Capabilities> HD_Create_Plotter_IO_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Plotter_IO> HD_Create_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> handler) const;
    virtual HT_Smart_Pointer<HT_Linetype_Capabilities> HD_Create_Linetype_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Media_Capabilities> HD_Create_Media_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Media_Configuration> HD_Create_Media_Configuration() const;
    virtual HT_Smart_Pointer<HT_Model> HD_Create_Model() const;
    virtual HT_Smart_Pointer<HT_Family> HD_Create_Family() const;
    virtual HT_Smart_Pointer<HT_Meta_Capabilities> HD_Create_Meta_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Pen_Capabilities> HD_Create_Pen_Capabilities() const;
    virtual HT_Smart_Pointer<HT_Pen_Configuration> HD_Create_Pen_Configuration() const;
    virtual HT_Smart_Pointer<HT_Raster_Capabilities> HD_Create_Raster_Capabilities() const;
    virtual HT_Smart_Pointer<HT_ResColorMem_Capabilities> HD_Create_ResColorMem_Capabilities() const;
    virtual HT_Smart_Pointer<HT_ResColorMem_Configuration> HD_Create_ResColorMem_Configuration() const;
    virtual HT_Smart_Pointer<HT_Std_Plotter_Capabilities> HD_Create_Plotter_Capabilities(
        const char16_t* family, const char16_t* model, const char16_t* variant) const;
    virtual HT_Smart_Pointer<HT_Std_Plotter_Configuration> HD_Create_Plotter_Configuration(
        const char16_t* family, const char16_t* model, const char16_t* variant) const;
    virtual HT_Smart_Pointer<HT_Plotter_Definition> HD_Create_Plotter_Definition(
        HT_Smart_Pointer<HT_Error_Handler> handler) const;
    virtual HT_Smart_Pointer<HT_Shoebox> HD_Create_Shoebox() const;
    virtual HT_Smart_Pointer<HT_AutoCAD_Shoebox> HD_Create_AutoCAD_Shoebox() const;
};

// What a driver module exports under the name "HT_Get_Plotter_Class_Factory": a new factory of
// the driver's classes (null when the host is out of memory), deleted by the caller.
using HT_Get_Plotter_Class_Factory_Fn = HT_Std_Plotter_Class_Factory* (*)();
