// What the driver module exports besides the driver's own creation function: the entries the
// host platform calls when it loads and unloads the module, the module's resources and its
// class factory.
#include "description/hpgl2_class_factory.h"
#include "host/win.h"
#include "module/module_resources.h"
#include "module/startup.h"

#define TRV8_EXPORT extern "C" __attribute__((visibility("default")))

TRV8_EXPORT bool HT_Module_Attach(HMODULE self) { return trv8_attach_module(self); }
TRV8_EXPORT void HT_Module_Detach() { trv8_detach_module(); }
TRV8_EXPORT const HT_Resource_Table* HT_Resources() { return &trv8_module_resources(); }

// The driver's class factory, new for each call (null when the host is out of memory); the
// caller deletes it.
TRV8_EXPORT HT_Std_Plotter_Class_Factory* HT_Get_Plotter_Class_Factory() { return new HT_HPGL2_Plotter_Class_Factory; }
