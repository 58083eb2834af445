#pragma once
// The window system the framework shows its dialogs through. The framework keeps every
// control's state itself; a window system shows that state and turns what the user does into
// the framework's input calls (afx/dialog_input.h). Without one installed, no dialog opens.

#include "afx/types.h"

namespace afx {

class Window;
class Dialog_Window;

// What changed in a window, so that a window system can show it.
enum class Aspect { text, enabled, visible, check, items, selection, geometry, focus, text_limit, range, ended };

// Pixel measures of a dialog shown with a font.
struct Dialog_Metrics {
    int base_x = 6;                 // pixels per 4 horizontal dialog units
    int base_y = 12;                // pixels per 8 vertical dialog units
    RECT frame{3, 26, 3, 3};        // the window's frame and caption around the client area
    int list_height = 20;           // a closed drop-down list, in pixels
};

class Window_System {
public:
    virtual ~Window_System() = default;
    virtual Dialog_Metrics metrics(const HT_Dialog_Template& dialog) = 0;
    // Where the dialog's window (frame included) goes on the screen.
    virtual POINT placement(const Dialog_Window& dialog) = 0;
    // The dialog and its controls exist; its initialisation has not run yet.
    virtual void created(Dialog_Window&) {}
    // Shows the dialog and returns once it has ended.
    virtual void run_modal(Dialog_Window& dialog) = 0;
    virtual void destroyed(Dialog_Window&) {}
    virtual void changed(Window&, Aspect) {}
};

void set_window_system(Window_System* system);
Window_System* window_system();

// Installs a window system for the life of the object and restores the previous one after.
class Window_System_Scope {
public:
    explicit Window_System_Scope(Window_System& system) : m_previous(window_system()) { set_window_system(&system); }
    ~Window_System_Scope() { set_window_system(m_previous); }
    Window_System_Scope(const Window_System_Scope&) = delete;
    Window_System_Scope& operator=(const Window_System_Scope&) = delete;

private:
    Window_System* m_previous;
};

}  // namespace afx
