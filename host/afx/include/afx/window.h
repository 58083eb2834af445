#pragma once
// The framework's windows: a dialog made from its template and the controls in it, each with
// the state the user sees (text, enabled, visible, check, list, position, focus). The CWnd
// classes are views onto these; a window system shows them.

#include <memory>
#include <string>
#include <vector>

#include "afx/window_system.h"

class CWnd;
class CDialog;

namespace afx {

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // The window behind a handle, or null for a handle the framework did not make (a host
    // window) or one already destroyed.
    static Window* from(HWND handle);
    HWND handle() { return this; }

    CWnd* wrapper = nullptr;  // the object that answers for this window

protected:
    Window();
};

class Control_Window : public Window {
public:
    Control_Window(Dialog_Window& dialog, const HT_Dialog_Control& source, RECT rect);
    ~Control_Window() override;

    Dialog_Window& dialog() const { return m_dialog; }
    const HT_Dialog_Control& source() const { return m_source; }
    UINT id() const { return m_source.id; }
    HT_Dialog_Control_Kind kind() const { return m_source.kind; }
    bool has_style(DWORD style) const { return (m_source.style & style) == style; }
    bool is_button() const;
    // A check box or radio button that changes its own check when clicked.
    bool automatic() const;
    // Whether a click or the Tab key can give it the focus.
    bool takes_focus() const;
    bool reachable() const { return m_enabled && m_visible; }

    const std::u16string& text() const { return m_text; }
    void set_text(std::u16string text);
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool visible() const { return m_visible; }
    void set_visible(bool visible);
    int check() const { return m_check; }
    void set_check(int check);

    // Drop-down lists. The selection is -1 when nothing is selected.
    const std::vector<std::u16string>& items() const { return m_items; }
    void clear_items();
    int insert_item(int index, std::u16string text);  // -1 (end) appends; answers the index
    int selection() const { return m_selection; }
    bool set_selection(int index);  // false (and nothing selected) for an index beyond the list
    int list_height() const { return m_list_height; }

    // Edits: the most characters the user can type; 0 means no limit. Text set by the program
    // is not cut.
    std::size_t text_limit() const { return m_text_limit; }
    void set_text_limit(std::size_t limit);

    // Position in the dialog's client area, in pixels.
    const RECT& rect() const { return m_rect; }
    void set_rect(const RECT& rect);

    // Up-down controls.
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int position() const { return m_position; }
    Control_Window* buddy() const { return m_buddy; }
    void set_range(int lower, int upper);
    void set_position(int position);  // kept within the range
    // Makes `buddy` the buddy; with UDS_ALIGNRIGHT the control moves to the buddy's right edge
    // and the buddy is narrowed by the control's width (once: the same buddy again moves
    // nothing).
    void set_buddy(Control_Window* buddy);

private:
    void changed(Aspect aspect);

    Dialog_Window& m_dialog;
    const HT_Dialog_Control& m_source;
    std::u16string m_text;
    bool m_enabled = true, m_visible = true;
    int m_check = 0;
    std::vector<std::u16string> m_items;
    int m_selection = -1;
    int m_list_height = 0;
    std::size_t m_text_limit = 0;
    RECT m_rect;
    int m_lower = 100, m_upper = 0, m_position = 0;  // an up-down's range before one is set
    Control_Window* m_buddy = nullptr;
};

class Dialog_Window : public Window {
public:
    Dialog_Window(const HT_Dialog_Template& source, CDialog& owner, Window_System& system, HWND parent);
    ~Dialog_Window() override;

    // The dialog opened last of those still open, or null.
    static Dialog_Window* innermost();

    const HT_Dialog_Template& source() const { return m_source; }
    CDialog& owner() const { return m_owner; }
    Window_System& system() const { return m_system; }
    HWND parent() const { return m_parent; }
    const Dialog_Metrics& metrics() const { return m_metrics; }

    const std::u16string& caption() const { return m_caption; }
    void set_caption(std::u16string caption);
    // Screen rectangle of the whole window (frame included), and of its client area.
    RECT window_rect() const;
    RECT client_screen_rect() const;
    void set_origin(POINT origin);
    // Dialog units to client pixels, with the base units of the dialog's font.
    RECT map_dialog_rect(const RECT& units) const;

    const std::vector<std::unique_ptr<Control_Window>>& controls() const { return m_controls; }
    Control_Window* find(UINT id) const;
    // The controls of the group `control` belongs to, in template order.
    std::vector<Control_Window*> group_of(const Control_Window& control) const;

    // The next control after `from` in tab order (template order, wrapping round) that has
    // WS_TABSTOP and is enabled and visible; from null, the first. Null when there is none.
    Control_Window* next_tab_stop(const Control_Window* from, bool backwards = false) const;

    Control_Window* focus() const { return m_focus; }
    // Moves the focus (ignored for a control that is disabled or hidden); the edit that loses
    // it is told so.
    void set_focus(Control_Window* control);

    bool ended() const { return m_ended; }
    int result() const { return m_result; }
    void end(int result);

    // The CWnd that answers for a control: its bound object, else one the dialog keeps.
    CWnd& wrapper_of(Control_Window& control);
    // Notifications to the dialog's object.
    void command(Control_Window& from, UINT code);
    LRESULT notify(Control_Window& from, NMHDR& header);
    void help(Control_Window* under);

    void changed(Window& window, Aspect aspect) { m_system.changed(window, aspect); }

private:
    void create_controls();

    const HT_Dialog_Template& m_source;
    CDialog& m_owner;
    Window_System& m_system;
    HWND m_parent;
    Dialog_Metrics m_metrics;
    std::u16string m_caption;
    POINT m_origin{0, 0};
    std::vector<std::unique_ptr<Control_Window>> m_controls;
    std::vector<std::unique_ptr<CWnd>> m_temporaries;
    Control_Window* m_focus = nullptr;
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace afx
