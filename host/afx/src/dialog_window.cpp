/*
 * Builds a dialog's controls from its template, owns them, and works out their geometry, groups,
 * tab order and focus. Dialog units become client pixels in map_dialog_rect; the origin and the
 * frame turn those into screen coordinates. Setters store the new state before they call changed,
 * so the window system reads current values, while notifications go to the owner through dispatch.
 * Groups, tab order and automatic buddies all rest on m_controls keeping template order.
 */
#include <algorithm>

#include "afx/controls.h"
#include "afx/dialog.h"
#include "afx/window.h"

namespace afx {

namespace {

// The rounding of the home platform's MulDiv: to the nearest, halves away from zero.
int mul_div(int value, int numerator, int denominator) {
    // Widened first, so the product of two ints cannot overflow.
    long long product = static_cast<long long>(value) * numerator;
    // Half the divisor is added before the division cuts off the rest: 7 units at base 6 over 4 is
    // 42 / 4, and (42 + 2) / 4 gives 11; -42 gives -11.
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

std::vector<Dialog_Window*>& open_dialogs() {
    static std::vector<Dialog_Window*> dialogs;
    return dialogs;
}

std::unique_ptr<CWnd> wrapper_for_kind(HT_Dialog_Control_Kind kind) {
    switch (kind) {
        case HT_Dialog_Control_Kind::static_text: return std::make_unique<CStatic>();
        case HT_Dialog_Control_Kind::edit: return std::make_unique<CEdit>();
        case HT_Dialog_Control_Kind::up_down: return std::make_unique<CSpinButtonCtrl>();
        case HT_Dialog_Control_Kind::drop_down_list: return std::make_unique<CComboBox>();
        default: return std::make_unique<CButton>();
    }
}

}  // namespace

Dialog_Window::Dialog_Window(const HT_Dialog_Template& source, CDialog& owner, Window_System& system, HWND parent)
    : m_source(source),
      m_owner(owner),
      m_system(system),
      m_parent(parent),
      m_metrics(system.metrics(source)),
      m_caption(source.caption ? source.caption : u"") {
    // Needs m_metrics, which the initialisers have set by now, to map the controls to pixels.
    create_controls();
    // The window system can already look at the controls here, but the origin is still 0, 0.
    m_origin = system.placement(*this);
    // Comes last, so a constructor that throws earlier leaves no dead pointer in the list.
    open_dialogs().push_back(this);
}

Dialog_Window::~Dialog_Window() {
    std::erase(open_dialogs(), this);
    // Objects bound to controls can outlive this window. With a null handle their calls do
    // nothing, and DDX_Control can bind them again the next time the dialog opens.
    for (auto& control : m_controls)
        if (control->wrapper) control->wrapper->m_hWnd = nullptr;
    m_temporaries.clear();
}

Dialog_Window* Dialog_Window::innermost() { return open_dialogs().empty() ? nullptr : open_dialogs().back(); }

void Dialog_Window::create_controls() {
    for (std::size_t i = 0; i < m_source.control_count; ++i) {
        const HT_Dialog_Control& c = m_source.controls[i];
        // Edges are mapped rather than sizes, so controls that touch in dialog units also touch in
        // pixels. At base 6, a control at 1 with width 1 covers pixels 2 to 3, and a neighbour at
        // 2 starts at 3.
        RECT units{c.x, c.y, c.x + c.cx, c.y + c.cy};
        m_controls.push_back(std::make_unique<Control_Window>(*this, c, map_dialog_rect(units)));
    }
    // An automatic buddy is the control just before in the template, so the first control cannot
    // have one.
    for (std::size_t i = 1; i < m_controls.size(); ++i) {
        Control_Window& control = *m_controls[i];
        if (control.kind() == HT_Dialog_Control_Kind::up_down && control.has_style(UDS_AUTOBUDDY))
            control.set_buddy(m_controls[i - 1].get());
    }
}

RECT Dialog_Window::map_dialog_rect(const RECT& units) const {
    return RECT{mul_div(units.left, m_metrics.base_x, 4), mul_div(units.top, m_metrics.base_y, 8),
                mul_div(units.right, m_metrics.base_x, 4), mul_div(units.bottom, m_metrics.base_y, 8)};
}

RECT Dialog_Window::client_screen_rect() const {
    RECT client = map_dialog_rect(RECT{0, 0, m_source.cx, m_source.cy});
    // The origin is the outer corner of the frame: at 100, 100 with a frame of 3 and 26, the
    // client area starts at 103, 126.
    int left = m_origin.x + m_metrics.frame.left, top = m_origin.y + m_metrics.frame.top;
    return RECT{left, top, left + client.right, top + client.bottom};
}

RECT Dialog_Window::window_rect() const {
    RECT client = client_screen_rect();
    return RECT{m_origin.x, m_origin.y, client.right + m_metrics.frame.right, client.bottom + m_metrics.frame.bottom};
}

void Dialog_Window::set_caption(std::u16string caption) {
    m_caption = std::move(caption);
    changed(*this, Aspect::text);
}

void Dialog_Window::set_origin(POINT origin) {
    m_origin = origin;
    changed(*this, Aspect::geometry);
}

Control_Window* Dialog_Window::find(UINT id) const {
    // Where controls share an id, the first in template order is found.
    auto it = std::find_if(m_controls.begin(), m_controls.end(), [id](auto& c) { return c->id() == id; });
    return it == m_controls.end() ? nullptr : it->get();
}

std::vector<Control_Window*> Dialog_Window::group_of(const Control_Window& control) const {
    auto at = std::find_if(m_controls.begin(), m_controls.end(), [&](auto& c) { return c.get() == &control; });
    if (at == m_controls.end()) return {};
    // Walks back to the nearest control with WS_GROUP, which may be `control` itself, or to the
    // first control if none has it. With the style on A and C in A, B, C, D, the group of B is A,
    // B and that of D is C, D.
    auto first = at;
    while (first != m_controls.begin() && !(*first)->has_style(WS_GROUP)) --first;
    std::vector<Control_Window*> group{first->get()};
    // Starts after the first member, whose own WS_GROUP would end the loop at once.
    for (auto it = first + 1; it != m_controls.end() && !(*it)->has_style(WS_GROUP); ++it) group.push_back(it->get());
    return group;
}

Control_Window* Dialog_Window::next_tab_stop(const Control_Window* from, bool backwards) const {
    std::size_t n = m_controls.size();
    if (n == 0) return nullptr;
    auto at = std::find_if(m_controls.begin(), m_controls.end(), [&](auto& c) { return c.get() == from; });
    // Without a known starting control, the first step must land on an end: with 5 controls, 4 + 1
    // wraps to 0 forwards, and 0 + 5 - 1 gives 4 backwards.
    std::size_t start = at == m_controls.end() ? (backwards ? 0 : n - 1) : static_cast<std::size_t>(at - m_controls.begin());
    // Runs up to n so that it comes back to the start: a lone tab stop is its own successor.
    for (std::size_t step = 1; step <= n; ++step) {
        // Adding n before subtracting keeps the unsigned index from going below zero.
        std::size_t i = backwards ? (start + n - step) % n : (start + step) % n;
        Control_Window& c = *m_controls[i];
        if (c.has_style(WS_TABSTOP) && c.reachable()) return &c;
    }
    return nullptr;
}

void Dialog_Window::set_focus(Control_Window* control) {
    // Null passes this test and clears the focus.
    if (control && !control->reachable()) return;
    if (control == m_focus) return;
    Control_Window* previous = m_focus;
    m_focus = control;
    changed(*this, Aspect::focus);
    // Sent last, with the new focus in place, so the handler can call set_focus to take it back.
    // Callers cannot assume that `control` still has the focus on return.
    if (previous && previous->kind() == HT_Dialog_Control_Kind::edit) command(*previous, EN_KILLFOCUS);
}

void Dialog_Window::end(int result) {
    // Only marks the dialog; the window stays until DoModal returns. A second call replaces the
    // result.
    m_ended = true;
    m_result = result;
    changed(*this, Aspect::ended);
}

CWnd& Dialog_Window::wrapper_of(Control_Window& control) {
    if (control.wrapper) return *control.wrapper;
    // Made on first request and remembered in control.wrapper, so later requests answer the same
    // object. Its address holds when the vector grows, as the vector stores pointers.
    m_temporaries.push_back(wrapper_for_kind(control.kind()));
    CWnd& wrapper = *m_temporaries.back();
    wrapper.m_hWnd = control.handle();
    control.wrapper = &wrapper;
    return wrapper;
}

void Dialog_Window::command(Control_Window& from, UINT code) {
    Message message;
    m_owner.dispatch(WM_COMMAND, code, from.id(), message);
}

LRESULT Dialog_Window::notify(Control_Window& from, NMHDR& header) {
    // Stays 0 unless a handler writes to it, and an up-down step takes 0 as consent. The message
    // points at locals, so a handler must not keep it.
    LRESULT result = 0;
    Message message;
    message.header = &header;
    message.result = &result;
    m_owner.dispatch(WM_NOTIFY, header.code, from.id(), message);
    return result;
}

void Dialog_Window::help(Control_Window* under) {
    // Without a control, the request carries id 0 and the dialog's own handle. The position is
    // fixed at 0, 0 and says nothing about the mouse.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, under ? static_cast<int>(under->id()) : 0,
                  under ? under->handle() : handle(), POINT{0, 0}};
    Message message;
    message.help = &info;
    m_owner.dispatch(WM_HELP, 0, 0, message);
}

}  // namespace afx
