#pragma once
// What the user does to an open dialog, as the framework takes it: clicks, typing, focus moves,
// list choices, up-down steps and keys. A window system turns real input into these calls; a
// headless run calls them directly. Input to a control that is disabled or hidden is ignored,
// as it would be on the screen.

#include <string>
#include <string_view>

#include "afx/window.h"

namespace afx {

class Dialog_Input {
public:
    explicit Dialog_Input(Dialog_Window& dialog) : m_dialog(dialog) {}

    Dialog_Window& dialog() const { return m_dialog; }
    // The control `id`; throws std::out_of_range when the dialog has none.
    Control_Window& control(UINT id) const;

    // A mouse click: the control takes the focus if it can, then is pressed (an automatic check
    // box toggles, an automatic radio button checks itself and unchecks its group).
    void click(UINT id);
    // The focus moves to `id` (a click into it); the edit that had it is told.
    void focus(UINT id);
    // The user types `text` into edit `id` in place of what it held; it is cut at the edit's limit.
    void type(UINT id, std::u16string_view text);
    // The text of edit `id` as the user left it in a real window (no focus change).
    void edit(UINT id, std::u16string_view text);
    // The user chooses entry `index` of drop-down list `id`.
    void select(UINT id, int index);
    // An arrow of up-down `id`: +1 up, -1 down.
    void step(UINT id, int delta);

    void tab(bool backwards = false);
    // Enter: a focused push button is pressed, otherwise the default push button.
    void enter();
    void escape();
    void close();  // the caption's close box
    // F1, or the caption's help button and a click on the control `id` (0: the dialog).
    void context_help(UINT id = 0);
    // Alt and a letter: a button of that mnemonic is pressed, a label or group box puts the focus
    // on the next control that takes it; several controls with one mnemonic take the focus in
    // turn.
    void mnemonic(char16_t letter);

    bool ended() const { return m_dialog.ended(); }
    UINT focus_id() const;

private:
    void press(Control_Window& control);
    Control_Window* next_focus_after(const Control_Window& control) const;

    Dialog_Window& m_dialog;
};

// The letter after the single "&" of a caption (upper-cased), or 0.
char16_t mnemonic_of(std::u16string_view caption);

}  // namespace afx
