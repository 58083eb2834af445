/*
 * Tracks the module state each thread works under, with one shared program state for threads that
 * set none.
 */
#include "afx/module_state.h"

namespace {
AFX_MODULE_STATE g_program_state;
thread_local AFX_MODULE_STATE* t_current = nullptr;
}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : &g_program_state; }

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // The result is never null; setting null returns to the program state.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    t_current = state;
    return previous;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
