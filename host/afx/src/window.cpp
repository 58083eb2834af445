/*
 * Holds the state of the framework's windows and controls. A registry of live window addresses
 * decides whether a handle is one of the framework's own. Control setters store the new value
 * first and then call changed, which hands the control and the aspect to its dialog, so whoever is
 * told can read the new state back from the control.
 */
#include <algorithm>
#include <unordered_set>

#include "afx/window.h"

namespace afx {

namespace {
// Windows the framework made and has not destroyed; host handles are never in it.
std::unordered_set<const void*>& live_windows() {
    static std::unordered_set<const void*> windows;
    return windows;
}
}  // namespace

Window::Window() { live_windows().insert(this); }
Window::~Window() { live_windows().erase(this); }

Window* Window::from(HWND handle) {
    // The handle is only compared as an address before the cast, so a host handle or one of a
    // destroyed window gives null and is never dereferenced.
    return handle && live_windows().contains(handle) ? static_cast<Window*>(handle) : nullptr;
}

Control_Window::Control_Window(Dialog_Window& dialog, const HT_Dialog_Control& source, RECT rect)
    : m_dialog(dialog), m_source(source), m_text(source.caption ? source.caption : u""), m_rect(rect) {
    if (kind() == HT_Dialog_Control_Kind::drop_down_list) {
        // The template's height includes the opened list, so it is saved before the closed height
        // replaces it: top 10, bottom 110 and a metric of 20 give a list height of 100 and a
        // bottom of 30.
        m_list_height = rect.bottom - rect.top;
        m_rect.bottom = m_rect.top + dialog.metrics().list_height;
    }
}

Control_Window::~Control_Window() = default;

bool Control_Window::is_button() const {
    switch (kind()) {
        case HT_Dialog_Control_Kind::push_button:
        case HT_Dialog_Control_Kind::default_push_button:
        case HT_Dialog_Control_Kind::check_box:
        case HT_Dialog_Control_Kind::radio_button: return true;
        default: return false;
    }
}

bool Control_Window::automatic() const {
    DWORD type = m_source.style & 0x000F;  // button styles are a number, not flags
    return (kind() == HT_Dialog_Control_Kind::check_box && type == BS_AUTOCHECKBOX) ||
           (kind() == HT_Dialog_Control_Kind::radio_button && type == BS_AUTORADIOBUTTON);
}

bool Control_Window::takes_focus() const {
    return is_button() || kind() == HT_Dialog_Control_Kind::edit || kind() == HT_Dialog_Control_Kind::drop_down_list;
}

void Control_Window::changed(Aspect aspect) { m_dialog.changed(*this, aspect); }

void Control_Window::set_text(std::u16string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    changed(Aspect::text);
}

void Control_Window::set_enabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // A disabled control must not keep the focus; m_enabled is already false when the dialog is
    // told.
    if (!enabled && m_dialog.focus() == this) m_dialog.set_focus(nullptr);
    changed(Aspect::enabled);
}

void Control_Window::set_visible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (!visible && m_dialog.focus() == this) m_dialog.set_focus(nullptr);
    changed(Aspect::visible);
}

void Control_Window::set_check(int check) {
    if (check == m_check) return;
    m_check = check;
    changed(Aspect::check);
}

void Control_Window::clear_items() {
    m_items.clear();
    // The lost selection is reported only as part of items.
    m_selection = -1;
    changed(Aspect::items);
}

int Control_Window::insert_item(int index, std::u16string text) {
    // An index outside the list, such as -1, appends.
    if (index < 0 || static_cast<std::size_t>(index) > m_items.size()) index = static_cast<int>(m_items.size());
    m_items.insert(m_items.begin() + index, std::move(text));
    // The selection stays on its item: with 2 selected, inserting at 1 or 2 makes it 3, inserting
    // at 3 leaves it.
    if (m_selection >= index) ++m_selection;
    changed(Aspect::items);
    return index;
}

bool Control_Window::set_selection(int index) {
    // An index outside the list, -1 included, clears the selection and returns false.
    bool in_list = index >= 0 && static_cast<std::size_t>(index) < m_items.size();
    int selection = in_list ? index : -1;
    if (selection != m_selection) {
        m_selection = selection;
        changed(Aspect::selection);
    }
    return in_list;
}

void Control_Window::set_text_limit(std::size_t limit) {
    if (limit == m_text_limit) return;
    m_text_limit = limit;
    changed(Aspect::text_limit);
}

void Control_Window::set_rect(const RECT& rect) {
    m_rect = rect;
    changed(Aspect::geometry);
}

void Control_Window::set_range(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    changed(Aspect::range);
}

void Control_Window::set_position(int position) {
    // The range may run downwards, but clamp needs low first: with 100 to 0, position 120 becomes
    // 100.
    int low = std::min(m_lower, m_upper), high = std::max(m_lower, m_upper);
    m_position = std::clamp(position, low, high);
    changed(Aspect::range);
}

void Control_Window::set_buddy(Control_Window* buddy) {
    if (buddy == m_buddy) return;
    m_buddy = buddy;
    // The up-down takes its width from the buddy's right end: 10 wide beside an edit from 0 to 50,
    // the edit ends at 40 and the up-down covers 40 to 50.
    if (!buddy || !has_style(UDS_ALIGNRIGHT)) return;
    RECT edit = buddy->rect();
    int width = m_rect.right - m_rect.left;
    edit.right -= width;
    buddy->set_rect(edit);
    set_rect(RECT{edit.right, edit.top, edit.right + width, edit.bottom});
}

}  // namespace afx
