#pragma once
// The control classes: buttons (push buttons, check boxes, radio buttons, group boxes),
// static texts, edits, drop-down lists and up-down controls. Each has its destructor in the
// framework, so that its type is the framework's in every module (dynamic_cast across modules).

#include "afx/wnd.h"

class CButton : public CWnd {
public:
    ~CButton() override;
    void SetCheck(int check);
    int GetCheck() const;
};

class CStatic : public CWnd {
public:
    ~CStatic() override;
};

class CEdit : public CWnd {
public:
    ~CEdit() override;
    void SetLimitText(UINT limit);
    UINT GetLimitText() const;
};

class CComboBox : public CWnd {
public:
    ~CComboBox() override;
    void ResetContent();
    // Inserts at `index` (-1: at the end); answers the index, or CB_ERR.
    int InsertString(int index, const char16_t* text);
    int AddString(const char16_t* text);
    int GetCount() const;
    // Selects entry `index`; an index beyond the list selects nothing and answers CB_ERR.
    int SetCurSel(int index);
    int GetCurSel() const;
    void GetLBText(int index, CString& text) const;
};

class CSpinButtonCtrl : public CWnd {
public:
    ~CSpinButtonCtrl() override;
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    // Answers the previous position.
    int SetPos(int position);
    int GetPos() const;
    // Answers the previous buddy.
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
};
