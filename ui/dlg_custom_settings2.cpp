/*
 * Runs the dialog for the red/black settings. OnInitDialog fills m_common from the store, then
 * set_red_black_group sets or disables the red controls by what the model can do. All black
 * overrides the red pen, both at opening and after a later click on its box. OnOK writes m_common
 * once the transfer from the controls has succeeded.
 */
#include "ui/dlg_custom_settings2.h"

#include "ui/control_ids.h"

using namespace ui;
namespace rb = ui::ids::red_black;

BEGIN_MESSAGE_MAP(CDlgCustomSettings2, Custom_Settings_Dialog)
    ON_BN_CLICKED(ids::pen_red, &CDlgCustomSettings2::on_clicked_pen_red)
    ON_BN_CLICKED(ids::image_black, &CDlgCustomSettings2::on_clicked_image_black)
    ON_BN_CLICKED(ids::image_red, &CDlgCustomSettings2::on_clicked_image_red)
END_MESSAGE_MAP()

CDlgCustomSettings2::CDlgCustomSettings2(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent)
    : Custom_Settings_Dialog(IDD_RED_BLACK, std::move(definition), parent) {}

INT_PTR CDlgCustomSettings2::DoModal() { return CDialog::DoModal(); }

void CDlgCustomSettings2::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, static_cast<int>(ids::image_black), m_common.image_red.value);
}

BOOL CDlgCustomSettings2::OnInitDialog() {
    CDialog::OnInitDialog();
    read_common_settings(open_settings());
    set_print_check_boxes();
    set_red_black_group();
    // CDialog::OnInitDialog has already run one transfer, before the settings were read, so this
    // second one is needed to show them.
    UpdateData(FALSE);
    return TRUE;
}

// Keeps the red pen off while all black is on. Unlocking does not bring the old choice back: a
// pen_red of 1 becomes 0 on locking, and a later unlock enables the box unticked.
void CDlgCustomSettings2::lock_red_pen_by_all_black() {
    bool locked = m_common.fill_mode.value == 1;
    if (locked) {
        m_common.pen_red.value = 0;
        set_check(ids::pen_red, false);
    }
    enable(rb::pen_group, !locked);
    enable(ids::pen_red, !locked);
}

void CDlgCustomSettings2::set_red_black_group() {
    const Common_Settings& s = m_common;
    if (s.can_do_red.value == 0) {
        for (UINT id : {rb::group, rb::pen_group, ids::image_group, ids::pen_red, ids::image_black, ids::image_red})
            enable(id, false);
        return;
    }
    if (s.can_do_pen_red.value != 0) {
        check_from(ids::pen_red, s.pen_red.value);
        lock_red_pen_by_all_black();
    } else {
        enable(rb::pen_group, false);
        enable(ids::pen_red, false);
    }
    set_check(ids::image_red, s.image_red.value != 0);
    set_check(ids::image_black, s.image_red.value == 0);
}

// Relies on fill_mode already holding the new state of the box when this hook runs.
void CDlgCustomSettings2::on_all_black_clicked() {
    if (m_common.can_do_red.value != 0 && m_common.can_do_pen_red.value != 0) lock_red_pen_by_all_black();
}

void CDlgCustomSettings2::OnOK() {
    if (!UpdateData(TRUE)) return;
    write_common_settings(m_common);
    EndDialog(IDOK);
}
