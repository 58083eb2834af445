#pragma once
// Module start-up: the module's application object loads the companion resource module that
// holds the localised strings every driver error refers to. Without it the module refuses to
// load.

#include <string>

#include "host/afx.h"

class CMfcdll1App : public CWinApp {
public:
    CMfcdll1App();
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// The module-wide application object.
CMfcdll1App& trv8_app();

// The resource module's handle: null before start-up, after a failed start-up and after exit.
HINSTANCE trv8_resource_handle();

// The driver module's own handle (its file path and its own resources).
HINSTANCE trv8_module_handle();

// Where start-up looks for the resource module: the module path cut before its last ".", then
// "Res.dll" ("…/TRV8_x64_10.hdi" gives "…/TRV8_x64_10Res.dll"; no dot gives "Res.dll").
std::u16string trv8_resource_module_path(std::u16string_view module_path);

// Attaches the module: records its handle and runs the application's start-up. Answers whether
// the module may stay loaded.
bool trv8_attach_module(HINSTANCE self);
void trv8_detach_module();
