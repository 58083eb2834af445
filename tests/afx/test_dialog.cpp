/*
 * Supplies the dialog that the framework tests drive: its template as a constant resource table,
 * its message maps and its handlers. HT_Resources hands the table out, and CDialog finds the
 * template there by its id. Once the dialog is open, notifications go through the map of
 * Test_Dialog first and then that of its base, and the handlers append a line to events for the
 * tests to compare. DoDataExchange links the members to the controls in both directions.
 */
#include "test_dialog.h"

namespace {

using Kind = HT_Dialog_Control_Kind;
// UDS_AUTOBUDDY takes the control just before the up-down as its buddy, UDS_ALIGNRIGHT places it
// at that control's right edge and UDS_SETBUDDYINT writes the position into it as text.
constexpr DWORD up_down_style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;

// The order matters: it is the tab order, the spin must follow directly after its edit, and the
// label before the edit passes its mnemonic on to it. WS_GROUP on radio_a, radio_x and the list
// marks where one radio group ends and the next begins. Positions and sizes are in dialog units,
// not pixels.
constexpr HT_Dialog_Control controls[] = {
    {test_ids::label, Kind::static_text, u"&Name:", 5, 5, 30, 8, WS_GROUP},
    {test_ids::edit, Kind::edit, nullptr, 40, 4, 40, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {test_ids::spin, Kind::up_down, nullptr, 0, 0, 9, 12, up_down_style},
    {test_ids::check, Kind::check_box, u"&Check", 5, 25, 50, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
    {test_ids::radio_a, Kind::radio_button, u"Radio a", 5, 40, 40, 10, WS_GROUP | BS_AUTORADIOBUTTON},
    {test_ids::radio_b, Kind::radio_button, u"Radio b", 50, 40, 40, 10, BS_AUTORADIOBUTTON},
    {test_ids::radio_c, Kind::radio_button, u"Radio c", 95, 40, 40, 10, BS_AUTORADIOBUTTON},
    {test_ids::radio_x, Kind::radio_button, u"&Xray", 5, 55, 40, 10, WS_GROUP | BS_AUTORADIOBUTTON},
    {test_ids::radio_y, Kind::radio_button, u"&Xenon", 50, 55, 40, 10, BS_AUTORADIOBUTTON},
    {test_ids::list, Kind::drop_down_list, nullptr, 5, 70, 80, 60, WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST},
    {test_ids::second_edit, Kind::edit, nullptr, 90, 70, 40, 14, WS_TABSTOP | WS_BORDER},
    {1, Kind::default_push_button, u"OK", 5, 100, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {2, Kind::push_button, u"Cancel", 50, 100, 40, 14, WS_TABSTOP},
    {test_ids::apply, Kind::push_button, u"&Apply", 95, 100, 40, 14, WS_TABSTOP},
};

constexpr HT_Dialog_Template dialog_template{test_ids::dialog, 1033, 150, 120, WS_POPUP | WS_CAPTION, u"Test",
                                             u"Sans", 9, controls, std::size(controls)};
constexpr HT_Dialog_Resources dialogs{&dialog_template, 1};
constexpr HT_Resource_Table resources{nullptr, 0, &dialogs};

}  // namespace

// The test program's own resources: CDialog finds its template here, as a module's dialogs find
// theirs in the module.
extern "C" __attribute__((visibility("default"))) const HT_Resource_Table* HT_Resources() { return &resources; }

const HT_Dialog_Template& test_dialog_template() { return dialog_template; }

// Both classes map the check box, so a test can see which handler runs; Apply is mapped here
// alone, so its click has to travel from the derived class to this one.
BEGIN_MESSAGE_MAP(Base_Test_Dialog, CDialog)
    ON_BN_CLICKED(test_ids::apply, &Base_Test_Dialog::on_apply)
    ON_BN_CLICKED(test_ids::check, &Base_Test_Dialog::on_check)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Test_Dialog, Base_Test_Dialog)
    ON_BN_CLICKED(test_ids::check, &Test_Dialog::on_check)
    ON_CBN_SELCHANGE(test_ids::list, &Test_Dialog::on_list)
    ON_EN_KILLFOCUS(test_ids::edit, &Test_Dialog::on_edit_left)
    ON_EN_KILLFOCUS(test_ids::second_edit, &Test_Dialog::on_second_edit_left)
    ON_NOTIFY(UDN_DELTAPOS, test_ids::spin, &Test_Dialog::on_step)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

void Test_Dialog::DoDataExchange(CDataExchange* pDX) {
    // The order of the steps counts. The length check belongs to the text exchanged just before
    // it, and when it fails the exchange ends there, so m_radio keeps its old value.
    DDX_Control(pDX, test_ids::spin, m_spin);
    DDX_Text(pDX, test_ids::edit, m_text);
    DDV_MaxChars(pDX, m_text, 3);
    // The id must be that of the first button of the group, since the index counts from there:
    // radio_c is 2.
    DDX_Radio(pDX, test_ids::radio_a, m_radio);
}

// Records the state found at the time of the call, which lets a test tell whether the toggle came
// before the notification.
void Test_Dialog::on_check() { events.push_back("check " + std::to_string(IsDlgButtonChecked(test_ids::check))); }

void Test_Dialog::on_list() {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(test_ids::list));
    events.push_back("list " + std::to_string(list->GetCurSel()));
}

// An NMUPDOWN begins with its NMHDR, so the header of this notification can be cast to it. iPos is
// the position before the step; a nonzero result refuses the change.
void Test_Dialog::on_step(NMHDR* header, LRESULT* result) {
    auto* change = reinterpret_cast<NMUPDOWN*>(header);
    events.push_back("step " + std::to_string(change->iPos) + " " + std::to_string(change->iDelta));
    *result = m_step_answer;
}

// The structure is copied because a test looks at it after the dialog has closed.
BOOL Test_Dialog::OnHelpInfo(HELPINFO* info) {
    m_help = *info;
    events.push_back("help");
    return TRUE;
}
