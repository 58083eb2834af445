#pragma once
// CWnd: a view onto one of the framework's windows (or a host window it only holds). Every
// operation on a view without a window does nothing and answers the neutral value.

#include "afx/message_map.h"

namespace afx {
class Window;
class Control_Window;
class Dialog_Window;
}  // namespace afx

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Holds a window (for instance the host's) without owning it; Detach lets it go unharmed.
    BOOL Attach(HWND window);
    HWND Detach();

    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;

    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;

    void SetWindowText(const char16_t* text);
    void GetWindowText(CString& text) const;
    void SetDlgItemText(int id, const char16_t* text);

    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // Rectangles: the window's on the screen, its client area (origin 0, 0), and conversion
    // between the screen and this window's client area.
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPRECT rect) const;
    // In the parent's client coordinates.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();

    // Gives this window the focus; answers the window that had it.
    CWnd* SetFocus();
    // The window with the focus in the dialog shown last, or null.
    static CWnd* GetFocus();

    // A message box owned by this window.
    int MessageBox(const char16_t* text, const char16_t* caption = nullptr, UINT type = MB_OK);

protected:
    afx::Window* window() const;
    afx::Control_Window* control() const;
    afx::Dialog_Window* dialog_window() const;
};

// A message box owned by the dialog shown last, captioned with its caption.
int AfxMessageBox(const char16_t* text, UINT type = MB_OK);
