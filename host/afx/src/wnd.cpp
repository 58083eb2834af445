/*
 * Implements CWnd as a thin wrapper around a window handle. Calls look the handle up afresh
 * through window(), and control() and dialog_window() narrow the result to one kind or null. A
 * wrapper whose window is gone therefore falls through to a neutral result such as 0, null or an
 * empty rectangle. Controls keep their rectangles relative to the dialog's client area, and the
 * geometry methods convert between that and the screen.
 */
#include "afx/wnd.h"

#include "afx/dialog.h"
#include "afx/window.h"

CWnd::~CWnd() {
    // Another wrapper may be registered for the same window; only this one's own registration is
    // cleared.
    if (afx::Window* w = window(); w && w->wrapper == this) w->wrapper = nullptr;
}

afx::Window* CWnd::window() const { return afx::Window::from(m_hWnd); }
afx::Control_Window* CWnd::control() const { return dynamic_cast<afx::Control_Window*>(window()); }
afx::Dialog_Window* CWnd::dialog_window() const { return dynamic_cast<afx::Dialog_Window*>(window()); }

BOOL CWnd::Attach(HWND window) {
    // A wrapper holds one handle at a time, so Detach must come before a second Attach.
    if (m_hWnd || !window) return 0;
    m_hWnd = window;
    return 1;
}

HWND CWnd::Detach() {
    // This has to precede clearing m_hWnd, because window() finds the window through it.
    if (afx::Window* w = window(); w && w->wrapper == this) w->wrapper = nullptr;
    HWND window = m_hWnd;
    m_hWnd = nullptr;
    return window;
}

int CWnd::GetDlgCtrlID() const {
    afx::Control_Window* c = control();
    return c ? static_cast<int>(c->id()) : 0;
}

CWnd* CWnd::GetDlgItem(int id) const {
    afx::Dialog_Window* d = dialog_window();
    afx::Control_Window* c = d ? d->find(static_cast<UINT>(id)) : nullptr;
    return c ? &d->wrapper_of(*c) : nullptr;
}

CWnd* CWnd::GetParent() const {
    // A control's parent is the CWnd that owns its dialog. A dialog's parent is found only if its
    // handle belongs to a live framework window.
    if (afx::Control_Window* c = control()) return &c->dialog().owner();
    afx::Dialog_Window* d = dialog_window();
    afx::Window* parent = d ? afx::Window::from(d->parent()) : nullptr;
    return parent ? parent->wrapper : nullptr;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    afx::Control_Window* c = control();
    if (!c) return 0;
    // The result tells the earlier state, so it is read before the change: nonzero means the
    // control was disabled.
    BOOL was_disabled = !c->enabled();
    c->set_enabled(enable != 0);
    return was_disabled;
}

BOOL CWnd::IsWindowEnabled() const {
    afx::Control_Window* c = control();
    // A dialog counts as enabled for as long as it lives.
    return c ? c->enabled() : dialog_window() != nullptr;
}

BOOL CWnd::ShowWindow(int command) {
    afx::Control_Window* c = control();
    if (!c) return 0;
    BOOL was_visible = c->visible();
    // Any command but SW_HIDE shows the control.
    c->set_visible(command != SW_HIDE);
    return was_visible;
}

BOOL CWnd::IsWindowVisible() const {
    afx::Control_Window* c = control();
    return c ? c->visible() : dialog_window() != nullptr;
}

void CWnd::SetWindowText(const char16_t* text) {
    // Null text is taken as empty.
    std::u16string value = text ? text : u"";
    if (afx::Control_Window* c = control()) c->set_text(std::move(value));
    else if (afx::Dialog_Window* d = dialog_window()) d->set_caption(std::move(value));
}

void CWnd::GetWindowText(CString& text) const {
    if (afx::Control_Window* c = control()) text = c->text();
    else if (afx::Dialog_Window* d = dialog_window()) text = d->caption();
    else text.clear();
}

void CWnd::SetDlgItemText(int id, const char16_t* text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    afx::Dialog_Window* d = dialog_window();
    if (afx::Control_Window* c = d ? d->find(static_cast<UINT>(id)) : nullptr) c->set_check(static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    afx::Dialog_Window* d = dialog_window();
    afx::Control_Window* c = d ? d->find(static_cast<UINT>(id)) : nullptr;
    return c ? static_cast<UINT>(c->check()) : 0;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (afx::Control_Window* c = control()) {
        // A control at left 10 in a client area that starts at screen 200 is reported at 210.
        RECT client = c->dialog().client_screen_rect();
        *rect = c->rect();
        rect->left += client.left, rect->right += client.left, rect->top += client.top, rect->bottom += client.top;
    } else if (afx::Dialog_Window* d = dialog_window()) {
        *rect = d->window_rect();
    } else {
        *rect = RECT{0, 0, 0, 0};
    }
}

void CWnd::GetClientRect(LPRECT rect) const {
    RECT screen;
    // A dialog's client area has its own rectangle; a control's is its whole window, with no
    // border taken off.
    if (afx::Dialog_Window* d = dialog_window()) screen = d->client_screen_rect();
    else GetWindowRect(&screen);
    *rect = RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
}

void CWnd::ScreenToClient(LPRECT rect) const {
    RECT origin;
    // For a control the origin is its own top left corner, not the dialog's.
    if (afx::Dialog_Window* d = dialog_window()) origin = d->client_screen_rect();
    else GetWindowRect(&origin);
    rect->left -= origin.left, rect->right -= origin.left, rect->top -= origin.top, rect->bottom -= origin.top;
}

void CWnd::ClientToScreen(LPRECT rect) const {
    RECT origin;
    if (afx::Dialog_Window* d = dialog_window()) origin = d->client_screen_rect();
    else GetWindowRect(&origin);
    rect->left += origin.left, rect->right += origin.left, rect->top += origin.top, rect->bottom += origin.top;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    // For a dialog only the position is used; width and height are ignored.
    if (afx::Control_Window* c = control()) c->set_rect(RECT{x, y, x + width, y + height});
    else if (afx::Dialog_Window* d = dialog_window()) d->set_origin(POINT{x, y});
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Painting is the window system's: it shows every change as it happens.
void CWnd::Invalidate(BOOL) {}
void CWnd::UpdateWindow() {}

CWnd* CWnd::SetFocus() {
    // The earlier focus must be read before the dialog moves it.
    CWnd* previous = GetFocus();
    if (afx::Control_Window* c = control()) c->dialog().set_focus(c);
    return previous;
}

CWnd* CWnd::GetFocus() {
    // Focus is kept per dialog, and the innermost one's counts; without a dialog or a focused
    // control the result is null.
    afx::Dialog_Window* d = afx::Dialog_Window::innermost();
    afx::Control_Window* focus = d ? d->focus() : nullptr;
    return focus ? &d->wrapper_of(*focus) : nullptr;
}

int CWnd::MessageBox(const char16_t* text, const char16_t* caption, UINT type) {
    return MessageBoxW(m_hWnd, text, caption, type);
}

int AfxMessageBox(const char16_t* text, UINT type) {
    // The innermost dialog owns the box and lends it its caption; without one both are null.
    afx::Dialog_Window* d = afx::Dialog_Window::innermost();
    return MessageBoxW(d ? d->handle() : nullptr, text, d ? d->caption().c_str() : nullptr, type);
}
