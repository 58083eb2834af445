/*
 * Makes the host's standard capability, configuration and definition objects, each as a new object
 * already held by a smart pointer. The makers without arguments are stamped out by one macro;
 * those written out below it pass their arguments on to a constructor or ignore them. No maker
 * changes the factory, so the calls may come in any order.
 */
#include "host/class_factory.h"

// CREATE(HT_Model, HD_Create_Model) defines a const member that returns a new HT_Model; T needs a
// default constructor the factory can reach.
#define CREATE(T, name) \
    HT_Smart_Pointer<T> HT_Std_Plotter_Class_Factory::name() const { return HT_Smart_Pointer<T>(new T); }

// Each line needs a const member of the same name and result type declared in the class, or it
// does not compile.
CREATE(HT_Std_Long_Custom_Data, HD_Create_Long_Custom_Data)
CREATE(HT_Std_Double_Custom_Data, HD_Create_Double_Custom_Data)
CREATE(HT_Std_Boolean_Custom_Data, HD_Create_Boolean_Custom_Data)
CREATE(HT_Std_String_Custom_Data, HD_Create_String_Custom_Data)
CREATE(HT_Std_Custom_Capabilities, HD_Create_Custom_Capabilities)
CREATE(HT_Std_Custom_Config_Item, HD_Create_Custom_Config_Item)
CREATE(HT_Std_Custom_Configurations, HD_Create_Custom_Configurations)
CREATE(HT_InitTerm_Capabilities, HD_Create_InitTerm_Capabilities)
CREATE(HT_InitTerm_Configuration, HD_Create_InitTerm_Configuration)
CREATE(HT_Plotter_IO_Configuration, HD_Create_Plotter_IO_Configuration)
CREATE(HT_Plotter_IO_Capabilities, HD_Create_Plotter_IO_Capabilities)
CREATE(HT_Linetype_Capabilities, HD_Create_Linetype_Capabilities)
CREATE(HT_Media_Capabilities, HD_Create_Media_Capabilities)
CREATE(HT_Media_Configuration, HD_Create_Media_Configuration)
CREATE(HT_Model, HD_Create_Model)
CREATE(HT_Family, HD_Create_Family)
CREATE(HT_Meta_Capabilities, HD_Create_Meta_Capabilities)
CREATE(HT_Pen_Capabilities, HD_Create_Pen_Capabilities)
CREATE(HT_Pen_Configuration, HD_Create_Pen_Configuration)
CREATE(HT_Raster_Capabilities, HD_Create_Raster_Capabilities)
CREATE(HT_ResColorMem_Capabilities, HD_Create_ResColorMem_Capabilities)
CREATE(HT_ResColorMem_Configuration, HD_Create_ResColorMem_Configuration)
CREATE(HT_Shoebox, HD_Create_Shoebox)
CREATE(HT_AutoCAD_Shoebox, HD_Create_AutoCAD_Shoebox)
#undef CREATE

HT_Smart_Pointer<HT_Plotter_IO> HT_Std_Plotter_Class_Factory::HD_Create_Plotter_IO(
    HT_Smart_Pointer<HT_Error_Handler> handler) const {
    // The handler arrives by value and is moved on, which spares a second copy of the pointer.
    return HT_Smart_Pointer<HT_Plotter_IO>(new HT_Plotter_IO(std::move(handler)));
}

HT_Smart_Pointer<HT_Std_Plotter_Capabilities> HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(
    const char16_t*, const char16_t*, const char16_t*) const {
    // The three strings are ignored, so the result is the same default-built object whatever is
    // passed, null included.
    return HT_Smart_Pointer<HT_Std_Plotter_Capabilities>(new HT_Std_Plotter_Capabilities);
}

HT_Smart_Pointer<HT_Std_Plotter_Configuration> HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Configuration(
    const char16_t*, const char16_t*, const char16_t*) const {
    // Here too the strings have no influence on the configuration made.
    return HT_Smart_Pointer<HT_Std_Plotter_Configuration>(new HT_Std_Plotter_Configuration);
}

HT_Smart_Pointer<HT_Plotter_Definition> HT_Std_Plotter_Class_Factory::HD_Create_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> handler) const {
    // The object is the standard definition, but callers get it through its base type.
    return HT_Smart_Pointer<HT_Plotter_Definition>(new HT_Std_Plotter_Definition(std::move(handler)));
}

HT_Smart_Pointer<HT_Std_Custom_Capability> HT_Std_Plotter_Class_Factory::HD_Create_Custom_Capability(
    std::u16string key, HT_Smart_Pointer<HT_Custom_Data> data) const {
    return HT_Smart_Pointer<HT_Std_Custom_Capability>(new HT_Std_Custom_Capability(std::move(key), std::move(data)));
}
