/*
 * Moves values between a dialog's controls and the program's variables: out of the controls when
 * m_bSaveAndValidate is set, into them otherwise. The DDX functions prepare their control first,
 * and the exchange remembers it for the check that follows. A failed check throws, so variables
 * read before it keep their new values and later ones are not reached.
 */
#include "afx/data_exchange.h"

#include "afx/wnd.h"
#include "afx/window.h"
#include "host/ht_string.h"

namespace {
afx::Control_Window* control_of(CWnd* wnd) {
    return wnd ? dynamic_cast<afx::Control_Window*>(afx::Window::from(wnd->m_hWnd)) : nullptr;
}
}  // namespace

CWnd* CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(id);
}

CWnd* CDataExchange::PrepareEditCtrl(int id) {
    CWnd* control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    // The focus moves before the throw, and only when saving; filling has no user entry to go back
    // to.
    if (m_bSaveAndValidate && m_idLastControl != 0)
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) control->SetFocus();
    throw CUserException{};
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) control->GetWindowText(value);
    else control->SetWindowText(value.c_str());
}

CString afx_too_long_message(int count) {
    return HT_String().Format(u"%d 文字以内で入力してください。", count).text();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
    if (pDX->m_bSaveAndValidate) {
        if (value.size() <= static_cast<std::size_t>(count)) return;
        AfxMessageBox(afx_too_long_message(count).c_str(), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // When filling, the check becomes a typing limit on the control prepared last, so this call
    // must directly follow the DDX_Text of its edit.
    if (!pDX->last_control_is_edit()) return;
    if (afx::Control_Window* edit = control_of(pDX->m_pDlgWnd->GetDlgItem(pDX->last_control_id())))
        edit->set_text_limit(static_cast<std::size_t>(count));
}

void DDX_Radio(CDataExchange* pDX, int first_id, int& value) {
    afx::Control_Window* first = control_of(pDX->PrepareCtrl(first_id));
    if (!first) return;
    // Stays -1 when no radio button of the group is checked.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (afx::Control_Window* c : first->dialog().group_of(*first)) {
        // Other kinds get no index: radio, label, radio count as 0 and 1.
        if (c->kind() != HT_Dialog_Control_Kind::radio_button) continue;
        if (pDX->m_bSaveAndValidate) {
            if (c->check() == BST_CHECKED) value = index;
        } else {
            c->set_check(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // Later exchanges find the object bound and leave it alone.
    if (control.m_hWnd) return;
    afx::Control_Window* target = control_of(pDX->PrepareCtrl(id));
    if (!target) return;
    control.m_hWnd = target->handle();
    target->wrapper = &control;
}
