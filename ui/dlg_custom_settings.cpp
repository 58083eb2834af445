/*
 * Runs the general dialog with its margins and print position. Opening reads the stored settings
 * into m_common, sets the controls from them and lets the roll and size tests decide whether the
 * position and margin groups are open. OK pulls the controls back and checks the margins before it
 * stores; a failed step returns early and leaves the dialog open.
 */
#include "ui/dlg_custom_settings.h"

#include "model_sets.h"
#include "ui/control_ids.h"

using namespace ui;

CDlgCustomSettings::CDlgCustomSettings(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent)
    : Margin_Dialog(IDD_GENERAL, std::move(definition), parent) {}

void CDlgCustomSettings::DoDataExchange(CDataExchange* pDX) { Margin_Dialog::DoDataExchange(pDX); }

INT_PTR CDlgCustomSettings::DoModal() { return CDialog::DoModal(); }

BOOL CDlgCustomSettings::OnInitDialog() {
    CDialog::OnInitDialog();
    read_common_settings(open_settings());
    margin_texts_from_values();
    attach_buddies();
    set_print_check_boxes();
    bool open = roll_test() && non_standard_size_test(true);
    set_position_group(open);
    if (m_common.can_do_plot_pos.value != 0 && !three_position_model(m_common.device_id.value)) move_remaining_radios();
    set_margin_group(open);
    UpdateData(FALSE);
    return TRUE;
}

// Shifts the centre and right radios left, both by a share of the centre radio's distance d from
// the dialog edge: with d = 180, centre moves 90 pixels and right 45. The rectangles must pass
// through ScreenToClient because MoveWindow on a child expects the parent's client coordinates.
void CDlgCustomSettings::move_remaining_radios() {
    CWnd* centre = GetDlgItem(ids::position_centre);
    CWnd* right = GetDlgItem(ids::position_right);
    if (!centre || !right) return;
    CRect dialog, centre_rect, right_rect;
    GetWindowRect(&dialog);
    centre->GetWindowRect(&centre_rect);
    right->GetWindowRect(&right_rect);
    int d = centre_rect.left - dialog.left;
    centre_rect.OffsetRect(-(d / 2), 0);
    right_rect.OffsetRect(-(d / 4), 0);
    ScreenToClient(&centre_rect);
    ScreenToClient(&right_rect);
    centre->MoveWindow(&centre_rect);
    right->MoveWindow(&right_rect);
    centre->Invalidate();
    right->Invalidate();
}

void CDlgCustomSettings::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!check_all_margins()) return;
    write_common_settings(m_common);
    EndDialog(IDOK);
}
