#pragma once
// A small dialog for the framework tests: its template is a resource of the test program, and
// it records the notifications it receives.

#include <string>
#include <vector>

#include "afx/afxwin.h"

namespace test_ids {
inline constexpr UINT dialog = 500;
inline constexpr UINT missing_dialog = 599;
inline constexpr UINT label = 10;        // "&Name:", before the edit
inline constexpr UINT edit = 11;         // at most 3 characters
inline constexpr UINT spin = 12;         // its buddy is the edit
inline constexpr UINT check = 13;        // "&Check"
inline constexpr UINT radio_a = 14;      // first radio group: a, b, c
inline constexpr UINT radio_b = 15;
inline constexpr UINT radio_c = 16;
inline constexpr UINT radio_x = 17;      // second group: x, y, both with the mnemonic X
inline constexpr UINT radio_y = 18;
inline constexpr UINT list = 19;
inline constexpr UINT second_edit = 22;
inline constexpr UINT apply = 20;        // "&Apply", handled by the base class only
}  // namespace test_ids

const HT_Dialog_Template& test_dialog_template();

class Base_Test_Dialog : public CDialog {
public:
    using CDialog::CDialog;
    std::vector<std::string> events;

protected:
    void on_apply() { events.push_back("base apply"); }
    void on_check() { events.push_back("base check"); }
    DECLARE_MESSAGE_MAP()
};

class Test_Dialog : public Base_Test_Dialog {
public:
    explicit Test_Dialog(UINT template_id = test_ids::dialog) : Base_Test_Dialog(template_id) {}

    CString m_text;
    int m_radio = 0;
    CSpinButtonCtrl m_spin;
    LRESULT m_step_answer = 0;  // what the step handler answers: nonzero refuses the step
    HELPINFO m_help{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void on_check();
    void on_list();
    void on_edit_left() { events.push_back("edit left focus"); }
    void on_second_edit_left() { events.push_back("second edit left focus"); }
    void on_step(NMHDR* header, LRESULT* result);
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
