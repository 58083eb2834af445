#pragma once
// CDialog: a modal dialog made from a dialog template of the current module's resources.

#include "afx/controls.h"
#include "afx/data_exchange.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog until it ends: IDOK, IDCANCEL or what EndDialog was given; -1 when the
    // template is not among the current module's resources or no window system is installed.
    virtual INT_PTR DoModal();
    // Runs the first exchange to the controls; TRUE lets the framework put the focus on the
    // first control in tab order.
    virtual BOOL OnInitDialog();

    // FALSE when a validation failed.
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    void EndDialog(int result);
    void GotoDlgCtrl(CWnd* control);
    UINT template_id() const { return m_nIDTemplate; }

protected:
    // Takes the entries (UpdateData) and ends with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
