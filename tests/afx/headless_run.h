#pragma once
// Runs a dialog headless with a script for the user.

#include "afx/headless.h"
#include "afx/dialog.h"

struct Headless_Run {
    afx::Headless_Window_System system;
    afx::Window_System_Scope scope{system};

    INT_PTR run(CDialog& dialog, afx::Headless_Window_System::Script script) {
        system.set_script(std::move(script));
        return dialog.DoModal();
    }
};
