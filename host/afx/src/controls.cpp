/*
 * Carries calls on the typed control views to the Control_Window behind them. An operation first
 * asks control() for that window; without one a setter does nothing and a getter answers a neutral
 * value such as 0 or CB_ERR. No state is kept here, so two views on one window see the same check,
 * list and position.
 */
#include "afx/controls.h"

#include "afx/window.h"

CButton::~CButton() = default;
CStatic::~CStatic() = default;
CEdit::~CEdit() = default;
CComboBox::~CComboBox() = default;
CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CButton::SetCheck(int check) {
    if (afx::Control_Window* c = control()) c->set_check(check);
}

int CButton::GetCheck() const {
    afx::Control_Window* c = control();
    return c ? c->check() : BST_UNCHECKED;
}

void CEdit::SetLimitText(UINT limit) {
    if (afx::Control_Window* c = control()) c->set_text_limit(limit);
}

UINT CEdit::GetLimitText() const {
    afx::Control_Window* c = control();
    return c ? static_cast<UINT>(c->text_limit()) : 0;
}

void CComboBox::ResetContent() {
    if (afx::Control_Window* c = control()) c->clear_items();
}

int CComboBox::InsertString(int index, const char16_t* text) {
    afx::Control_Window* c = control();
    // With 3 items, index 3 appends and 4 answers CB_ERR. The cast to int matters: compared
    // unsigned, -1 would count as huge and AddString would be refused.
    if (!c || index > static_cast<int>(c->items().size())) return CB_ERR;
    return c->insert_item(index, text ? text : u"");
}

int CComboBox::AddString(const char16_t* text) { return InsertString(-1, text); }

int CComboBox::GetCount() const {
    afx::Control_Window* c = control();
    return c ? static_cast<int>(c->items().size()) : 0;
}

int CComboBox::SetCurSel(int index) {
    afx::Control_Window* c = control();
    // An index beyond the list also loses the old selection, because set_selection then selects
    // nothing.
    return c && c->set_selection(index) ? index : CB_ERR;
}

int CComboBox::GetCurSel() const {
    afx::Control_Window* c = control();
    return c ? c->selection() : CB_ERR;
}

void CComboBox::GetLBText(int index, CString& text) const {
    afx::Control_Window* c = control();
    bool in_list = c && index >= 0 && static_cast<std::size_t>(index) < c->items().size();
    // A bad index empties `text` rather than leaving the caller's old string in it.
    text = in_list ? c->items()[static_cast<std::size_t>(index)] : CString();
}

void CSpinButtonCtrl::SetRange(short lower, short upper) { SetRange32(lower, upper); }

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (afx::Control_Window* c = control()) c->set_range(lower, upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    afx::Control_Window* c = control();
    lower = c ? c->lower() : 0;
    upper = c ? c->upper() : 0;
}

int CSpinButtonCtrl::SetPos(int position) {
    afx::Control_Window* c = control();
    if (!c) return 0;
    // Read before the change: the caller gets the old position, not the new one, which the range
    // may have limited.
    int previous = c->position();
    c->set_position(position);
    return previous;
}

int CSpinButtonCtrl::GetPos() const {
    afx::Control_Window* c = control();
    return c ? c->position() : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    afx::Control_Window* c = control();
    if (!c) return nullptr;
    CWnd* previous = GetBuddy();
    // A null buddy, or a handle that is no control of the framework, is passed on as null.
    afx::Control_Window* target = buddy ? dynamic_cast<afx::Control_Window*>(afx::Window::from(buddy->m_hWnd)) : nullptr;
    c->set_buddy(target);
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    afx::Control_Window* c = control();
    // The dialog keeps the object, so the caller must not delete it.
    return c && c->buddy() ? &c->dialog().wrapper_of(*c->buddy()) : nullptr;
}
