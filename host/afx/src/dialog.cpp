/*
 * Runs a modal dialog from template to result. DoModal builds the window on its own stack,
 * OnInitDialog fills the controls through UpdateData, and the window system then runs until
 * EndDialog marks the window as ended. OK saves and validates before it ends the dialog; cancel
 * skips both.
 */
#include "afx/dialog.h"

#include "afx/module_state.h"
#include "afx/window.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT template_id, CWnd* parent) : m_nIDTemplate(template_id), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

namespace {
// Lets the window system and the views go before the dialog's window does.
struct Window_Close {
    CDialog& dialog;
    afx::Dialog_Window& window;
    // Runs on exceptions too. Clearing m_hWnd lets the same object be shown again.
    ~Window_Close() {
        window.system().destroyed(window);
        window.wrapper = nullptr;
        dialog.m_hWnd = nullptr;
    }
};
}  // namespace

INT_PTR CDialog::DoModal() {
    const HT_Dialog_Template* source = HT_Find_Dialog_Template(AfxGetResourceHandle(), m_nIDTemplate);
    afx::Window_System* system = afx::window_system();
    // A handle already set means this object's dialog is open.
    if (!source || !system || m_hWnd) return -1;
    afx::Dialog_Window window(*source, *this, *system, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    Window_Close close{*this, window};
    m_hWnd = window.handle();
    window.wrapper = this;
    system->created(window);
    // When OnInitDialog answers 0, the focus stays where it left it.
    if (OnInitDialog()) window.set_focus(window.next_tab_stop(nullptr));
    // OnInitDialog may already have ended the dialog; it is then not run, and its result still
    // counts.
    if (!window.ended()) system->run_modal(window);
    return window.result();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return 1;
}

BOOL CDialog::UpdateData(BOOL save_and_validate) {
    CDataExchange exchange(this, save_and_validate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        // Only the exception of a failed check becomes 0; others pass through.
        return 0;
    }
    return 1;
}

void CDialog::EndDialog(int result) {
    if (afx::Dialog_Window* d = dialog_window()) d->end(result);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) control->SetFocus();
}

void CDialog::OnOK() {
    // A failed check keeps the dialog open.
    if (!UpdateData(1)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}
