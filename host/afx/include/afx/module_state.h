#pragma once
// Module state: which module's resources the framework uses. A module that opens dialogs from
// its own templates makes its own state current for the length of the call that opens them.

#include "host/win.h"

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;  // null: the running program
    HINSTANCE m_hCurrentResourceHandle = nullptr;  // where dialog templates and strings are found
};

// The current state: the one last made current on this thread, else the program's.
AFX_MODULE_STATE* AfxGetModuleState();
// Makes `state` current and answers the state it replaces.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);
// The state of the module this is linked into (each module links its own copy).
AFX_MODULE_STATE* AfxGetStaticModuleState();

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Keeps a state current for the life of the object and restores the previous one after.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_previous); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 afx_managed_state_(state)
