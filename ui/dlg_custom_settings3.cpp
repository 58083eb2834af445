/*
 * Runs the finishing dialog: folding stamp, paper direction, colour processing, user code and
 * margins. OnInitDialog reads two sets of settings from one store, and needs both before it sets
 * the controls, because the tray mode and all-black state in m_common steer some of them. Click
 * handlers keep the stamp, direction and colour choices in members, since DoDataExchange here adds
 * only the user code to the margin dialog's own transfer. OnOK validates first, then writes both
 * sets.
 */
#include "ui/dlg_custom_settings3.h"

#include "description/custom_settings_schema.h"
#include "image_processing.h"
#include "ui/control_ids.h"
#include "user_code.h"

using namespace ui;
namespace fin = ui::ids::finishing;
namespace key = setting_key;

namespace {
// The two plain output trays of the folding models; the other entries fold.
bool plain_tray(std::int32_t out_tray_mode) { return out_tray_mode == 0 || out_tray_mode == 1; }
}  // namespace

BEGIN_MESSAGE_MAP(CDlgCustomSettings3, Margin_Dialog)
    ON_BN_CLICKED(fin::folder_stamp, &CDlgCustomSettings3::on_clicked_folder_stamp)
    ON_BN_CLICKED(fin::landscape_first, &CDlgCustomSettings3::on_clicked_landscape_first)
    ON_BN_CLICKED(fin::portrait_first, &CDlgCustomSettings3::on_clicked_portrait_first)
    ON_BN_CLICKED(ids::monochrome, &CDlgCustomSettings3::on_clicked_monochrome)
    ON_BN_CLICKED(ids::full_colour, &CDlgCustomSettings3::on_clicked_full_colour)
    ON_EN_KILLFOCUS(ids::user_code, &CDlgCustomSettings3::on_user_code_left_focus)
END_MESSAGE_MAP()

CDlgCustomSettings3::CDlgCustomSettings3(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent)
    : Margin_Dialog(IDD_FINISHING, std::move(definition), parent) {}

INT_PTR CDlgCustomSettings3::DoModal() { return CDialog::DoModal(); }

void CDlgCustomSettings3::DoDataExchange(CDataExchange* pDX) {
    Margin_Dialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(ids::user_code), m_user_code.value);
    // Has to follow the DDX_Text of the same edit, as it acts on the control last prepared:
    // loading sets the edit's length limit, and saving an overlong text makes UpdateData return
    // FALSE.
    DDV_MaxChars(pDX, m_user_code.value, user_code_limit);
}

void CDlgCustomSettings3::read_finishing_settings(const Setting_Store& store) {
    store.read(key::CanDoPunch, m_can_do_punch, 0);
    store.read(key::Punch, m_punch, 0);
    store.read(key::CanDoEdgefold, m_can_do_edgefold, 0);
    store.read(key::Edgefold, m_edgefold, 0);
    store.read(key::CanDoFolderStamp, m_can_do_folder_stamp, 0);
    store.read(key::FolderStamp, m_folder_stamp, 0);
    store.read(key::CanDoDirectPriSW, m_can_do_direct_pri_sw, 0);
    store.read(key::DirectPriSW, m_direct_pri_sw, 1);
    store.read(key::CanDoGraySW, m_can_do_gray_sw, 0);
    store.read(key::GraySW, m_gray_sw, 1);
    store.read(key::CanDoUserCode, m_can_do_user_code, 0);
    store.read(key::UserCode, m_user_code);
}

BOOL CDlgCustomSettings3::OnInitDialog() {
    CDialog::OnInitDialog();
    Setting_Store store = open_settings();
    read_common_settings(store);
    read_finishing_settings(store);
    margin_texts_from_values();
    attach_buddies();
    set_print_check_boxes();
    // The punch capability governs only the frame; the stamp check box inside it is shown or
    // hidden by set_folder_stamp.
    if (m_can_do_punch.value == 0) show(fin::finishing_group, false);
    set_folder_stamp();
    set_paper_direction();
    // May change m_gray_sw, which is passed by reference: with all black on, a stored 0 becomes 1.
    if (m_can_do_gray_sw.value != 0) open_image_processing(*this, m_gray_sw.value);
    bool open = roll_test() && non_standard_size_test(false);
    set_position_group(open);
    set_margin_group(open);
    UpdateData(FALSE);
    return TRUE;
}

// The box is hidden when the model lacks the stamp, greyed for tray 0 or 1, and otherwise set from
// the stored value. Greying leaves m_folder_stamp alone, so a stored 1 survives and shows again
// once on_tray_chosen sees a folding tray.
void CDlgCustomSettings3::set_folder_stamp() {
    if (m_can_do_folder_stamp.value == 0) return show(fin::folder_stamp, false);
    if (plain_tray(m_common.out_tray_mode.value)) return enable(fin::folder_stamp, false);
    check_from(fin::folder_stamp, m_folder_stamp.value);
}

void CDlgCustomSettings3::set_paper_direction() {
    const UINT controls[] = {fin::direction_group, fin::landscape_first, fin::portrait_first};
    if (m_can_do_direct_pri_sw.value == 0) {
        for (UINT id : controls) show(id, false);
        return;
    }
    bool roll = roll_test();
    for (UINT id : controls) enable(id, roll);
    // Without a roll neither direction is ticked, but m_direct_pri_sw keeps its stored value and
    // OK writes it back.
    if (!roll) {
        set_check(fin::landscape_first, false);
        set_check(fin::portrait_first, false);
        return;
    }
    // Exactly one radio must end up set, so a value other than 1 counts as 0: a stored 5 selects
    // portrait.
    if (m_direct_pri_sw.value != 1) m_direct_pri_sw.value = 0;
    set_check(fin::landscape_first, m_direct_pri_sw.value == 1);
    set_check(fin::portrait_first, m_direct_pri_sw.value == 0);
}

void CDlgCustomSettings3::on_tray_chosen() {
    if (m_can_do_folder_stamp.value == 0) return;
    bool folding = !plain_tray(m_common.out_tray_mode.value);
    enable(fin::folder_stamp, folding);
    if (folding) check_from(fin::folder_stamp, m_folder_stamp.value);
}

void CDlgCustomSettings3::on_all_black_clicked() { follow_all_black(*this, m_gray_sw.value); }

void CDlgCustomSettings3::on_clicked_folder_stamp() {
    m_folder_stamp.value = checked(fin::folder_stamp) ? 1 : 0;
    UpdateData(TRUE);
}

// The result of UpdateData is ignored, so the choice is kept even when the user code is too long
// at that moment.
void CDlgCustomSettings3::choose_direction(std::int32_t direct_pri_sw) {
    UpdateData(TRUE);
    m_direct_pri_sw.value = direct_pri_sw;
}

void CDlgCustomSettings3::choose_gray(std::int32_t gray_sw) {
    UpdateData(TRUE);
    m_gray_sw.value = gray_sw;
}

void CDlgCustomSettings3::on_user_code_left_focus() { check_user_code_on_focus_loss(*this, m_user_code); }

void CDlgCustomSettings3::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!check_all_margins()) return;
    write_common_settings(m_common);
    // These five are written without looking at the capability flags, whereas the user code needs
    // its flag.
    for (const Long_Setting* setting : {&m_punch, &m_edgefold, &m_folder_stamp, &m_direct_pri_sw, &m_gray_sw})
        Setting_Store::write(*setting);
    if (m_can_do_user_code.value != 0) write_user_code(m_user_code);
    EndDialog(IDOK);
}
