// Linked into each module with hidden visibility, so every module has a state of its own that
// names the module itself.
#include "afx/module_state.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE state = [] {
        static const char anchor = 0;
        HINSTANCE self = HT_Module_Of_Address(&anchor);
        return AFX_MODULE_STATE{self, self};
    }();
    return &state;
}
