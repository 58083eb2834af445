/*
 * Keeps one process-wide window system pointer, null until one is set.
 */
#include "afx/window_system.h"

namespace afx {

namespace {
Window_System* g_system = nullptr;
}

void set_window_system(Window_System* system) { g_system = system; }
Window_System* window_system() { return g_system; }

}  // namespace afx
