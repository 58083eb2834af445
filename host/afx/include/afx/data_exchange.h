#pragma once
// Data exchange between a dialog's members and its controls, in either direction: to the
// controls (bSaveAndValidate false) or from them, with validation (true). A failed validation
// tells the user, puts the focus on the control and ends the exchange.

#include "afx/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate) : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control `id` of the dialog, remembered for a later Fail.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Ends the exchange: the focus goes to the control prepared last (its text selected when it
    // is an edit).
    [[noreturn]] void Fail();

    int last_control_id() const { return m_idLastControl; }
    bool last_control_is_edit() const { return m_bEditLastControl; }

private:
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// Thrown by Fail and caught by UpdateData.
struct CUserException {};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
// At most `count` characters: to the controls it limits what the user can type, from them an
// entry over the limit fails with the framework's message.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);
// The index of the checked radio button in the group that begins with `first_id`; -1 when none
// is checked. To the controls, the radio of that index is checked and the others unchecked.
void DDX_Radio(CDataExchange* pDX, int first_id, int& value);
// Binds `control` to the control `id` the first time.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// The framework's message for an entry longer than `count` characters.
CString afx_too_long_message(int count);
