/*
 * Holds what the settings dialogs share: reading the common settings into m_common, showing them,
 * and following the user's clicks. Reading goes from the store into m_common, and filling the
 * option lists is part of it; set_print_check_boxes then shows the print flags. Each click handler
 * updates its member first and then runs the data exchange. The hooks on_tray_chosen and
 * on_all_black_clicked are called in between, so a dialog can react to the new value.
 */
#include "ui/custom_settings_dialog.h"

#include "description/custom_settings_schema.h"
#include "option_lists.h"
#include "ui/control_ids.h"

namespace ui {

namespace key = setting_key;

BEGIN_MESSAGE_MAP(Custom_Settings_Dialog, CDialog)
    ON_BN_CLICKED(ids::help, &Custom_Settings_Dialog::on_clicked_help)
    ON_WM_HELPINFO()
    ON_CBN_SELCHANGE(ids::tray_list, &Custom_Settings_Dialog::on_tray_changed)
    ON_CBN_SELCHANGE(ids::emulation_list, &Custom_Settings_Dialog::on_emulation_changed)
    ON_BN_CLICKED(ids::all_black, &Custom_Settings_Dialog::on_clicked_all_black)
    ON_BN_CLICKED(ids::mirror, &Custom_Settings_Dialog::on_clicked_mirror)
    ON_BN_CLICKED(ids::stamp, &Custom_Settings_Dialog::on_clicked_stamp)
END_MESSAGE_MAP()

Custom_Settings_Dialog::Custom_Settings_Dialog(UINT template_id, HT_Smart_Pointer<HT_Plotter_Definition> definition,
                                               CWnd* parent)
    : CDialog(template_id, parent), m_definition(std::move(definition)) {}

// A control missing from the template is passed over, so dialogs with different controls can share
// these helpers.
void Custom_Settings_Dialog::enable(UINT id, bool enabled) {
    if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->EnableWindow(enabled);
}

void Custom_Settings_Dialog::show(UINT id, bool visible) {
    if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void Custom_Settings_Dialog::set_check(UINT id, bool on) {
    CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

bool Custom_Settings_Dialog::checked(UINT id) const {
    return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

// Gives null both for a missing control and for one that is not a combo box; callers test for it.
CComboBox* Custom_Settings_Dialog::combo(UINT id) const {
    return dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
}

// Other values leave the box alone and stay in the member, so a stored 7 is not flattened to 0 or
// 1.
void Custom_Settings_Dialog::check_from(UINT id, std::int32_t value) {
    if (value == 0 || value == 1) set_check(id, value == 1);
}

// Reads a gate and its mode, then fills the list from the model's row, with the mode as the
// selection.
void Custom_Settings_Dialog::read_option_list(const Setting_Store& store, const char16_t* gate_key, Long_Setting& gate,
                                              const char16_t* mode_key, Long_Setting& mode, UINT list_id, bool trays) {
    // Without the gate's capability the mode is not looked up and the list stays as it is.
    if (!store.declared(gate_key)) {
        gate.value = 0;
        return;
    }
    store.read(gate_key, gate, 0);
    // The mode is read before the gate's value is tested, so a closed gate still leaves the stored
    // mode in the member.
    store.read(mode_key, mode, 0);
    CComboBox* list = combo(list_id);
    if (!list) return;
    if (gate.value == 0) {
        list->EnableWindow(FALSE);
        return;
    }
    std::int32_t row = m_common.device_id.value;
    fill_option_list(*list, trays ? jobticket::output_tray_row(row) : jobticket::end_emulation_row(row), mode.value);
}

void Custom_Settings_Dialog::read_common_settings(const Setting_Store& store) {
    Common_Settings& s = m_common;
    // The device id must come first: read_option_list uses it to pick the model's row.
    store.read(key::Device_ID, s.device_id, 0);
    read_option_list(store, key::CanDoOutTray, s.can_do_out_tray, key::OutTrayMode, s.out_tray_mode, ids::tray_list,
                     true);
    read_option_list(store, key::CanDoEndEmu, s.can_do_end_emu, key::EndEmuMode, s.end_emu_mode, ids::emulation_list,
                     false);
    const std::pair<const char16_t*, Long_Setting*> rest[] = {
        {key::Fill_Mode, &s.fill_mode},         {key::Line_Mode, &s.line_mode},
        {key::Mirror, &s.mirror},               {key::Stamp, &s.stamp},
        {key::CanDoYohaku, &s.can_do_yohaku},   {key::YohakuTop, &s.yohaku_top},
        {key::YohakuBottom, &s.yohaku_bottom},  {key::CanDoYohaku2, &s.can_do_yohaku2},
        {key::YohakuLeft, &s.yohaku_left},      {key::YohakuRight, &s.yohaku_right},
        {key::CanDoOrb, &s.can_do_orb},         {key::CanDoRed, &s.can_do_red},
        {key::CanDoPenRed, &s.can_do_pen_red},  {key::PenRed, &s.pen_red},
        {key::ImageRed, &s.image_red},          {key::CanDoPlotPos, &s.can_do_plot_pos},
    };
    for (auto [name, setting] : rest) store.read(name, *setting, 0);
    // Plot position is the only one with a default of 1, the centre; 0 matches no position.
    store.read(key::PlotPos, s.plot_pos, 1);
}

void Custom_Settings_Dialog::set_print_check_boxes() {
    Common_Settings& s = m_common;
    // The line mode follows the fill mode here, but only for 0 and 1; with a fill mode of 2 a line
    // mode of 5 stays 5.
    if (s.fill_mode.value == 0 || s.fill_mode.value == 1) s.line_mode.value = s.fill_mode.value;
    check_from(ids::all_black, s.fill_mode.value);
    check_from(ids::mirror, s.mirror.value);
    check_from(ids::stamp, s.stamp.value);
}

void Custom_Settings_Dialog::on_clicked_help() { _DoHtmlHelp(u"vezeda8.zod", u"カスタム・プロパテイ設定", 0); }

// Reports the request as handled without opening anything.
BOOL Custom_Settings_Dialog::OnHelpInfo(HELPINFO*) { return TRUE; }

void Custom_Settings_Dialog::on_tray_changed() {
    // Stores the index itself as the mode, and does so before the hook runs.
    if (CComboBox* list = combo(ids::tray_list)) m_common.out_tray_mode.value = list->GetCurSel();
    on_tray_chosen();
}

void Custom_Settings_Dialog::on_emulation_changed() {
    if (CComboBox* list = combo(ids::emulation_list)) m_common.end_emu_mode.value = list->GetCurSel();
}

void Custom_Settings_Dialog::on_clicked_all_black() {
    m_common.fill_mode.value = checked(ids::all_black) ? 1 : 0;
    // The hook runs before the exchange, so changes it makes to other controls are picked up by
    // UpdateData.
    on_all_black_clicked();
    UpdateData(TRUE);
}

void Custom_Settings_Dialog::on_clicked_mirror() {
    // The member is set directly, so the click counts even if the exchange then fails on another
    // control.
    m_common.mirror.value = checked(ids::mirror) ? 1 : 0;
    UpdateData(TRUE);
}

void Custom_Settings_Dialog::on_clicked_stamp() {
    m_common.stamp.value = checked(ids::stamp) ? 1 : 0;
    UpdateData(TRUE);
}

// The map above has no entry for this handler or the two image handlers; a dialog with those
// controls has to route them itself.
void Custom_Settings_Dialog::on_clicked_pen_red() {
    m_common.pen_red.value = checked(ids::pen_red) ? 1 : 0;
    UpdateData(TRUE);
}

void Custom_Settings_Dialog::on_clicked_image_black() {
    m_common.image_red.value = 0;
    UpdateData(TRUE);
}

void Custom_Settings_Dialog::on_clicked_image_red() {
    m_common.image_red.value = 1;
    UpdateData(TRUE);
}

}  // namespace ui
