/*
 * Runs the dialog that combines colour processing, the red pen, the image colour and the user
 * code. The pen depends on the model's capabilities, on full colour (m_gray_sw 0) and on all black
 * being off, so the handlers that change the colour mode or react to all black also set the pen
 * again. lock_pen_off moves the value, the tick and the enabled state together. OnOK writes the
 * members after a successful transfer from the controls.
 */
#include "ui/dlg_custom_settings4.h"

#include "description/custom_settings_schema.h"
#include "image_processing.h"
#include "ui/control_ids.h"
#include "user_code.h"

using namespace ui;
namespace col = ui::ids::colour;
namespace key = setting_key;

BEGIN_MESSAGE_MAP(CDlgCustomSettings4, Custom_Settings_Dialog)
    ON_BN_CLICKED(ids::monochrome, &CDlgCustomSettings4::on_clicked_monochrome)
    ON_BN_CLICKED(ids::full_colour, &CDlgCustomSettings4::on_clicked_full_colour)
    ON_BN_CLICKED(ids::pen_red, &CDlgCustomSettings4::on_clicked_pen_red)
    ON_BN_CLICKED(ids::image_black, &CDlgCustomSettings4::on_clicked_image_black)
    ON_BN_CLICKED(ids::image_red, &CDlgCustomSettings4::on_clicked_image_red)
    ON_EN_KILLFOCUS(ids::user_code, &CDlgCustomSettings4::on_user_code_left_focus)
END_MESSAGE_MAP()

CDlgCustomSettings4::CDlgCustomSettings4(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent)
    : Custom_Settings_Dialog(IDD_COLOUR, std::move(definition), parent) {}

INT_PTR CDlgCustomSettings4::DoModal() { return CDialog::DoModal(); }

void CDlgCustomSettings4::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, static_cast<int>(ids::image_black), m_common.image_red.value);
    DDX_Text(pDX, static_cast<int>(ids::user_code), m_user_code.value);
    DDV_MaxChars(pDX, m_user_code.value, user_code_limit);
}

BOOL CDlgCustomSettings4::OnInitDialog() {
    CDialog::OnInitDialog();
    Setting_Store store = open_settings();
    read_common_settings(store);
    store.read(key::CanDoGraySW, m_can_do_gray_sw, 0);
    store.read(key::GraySW, m_gray_sw, 1);
    store.read(key::CanDoUserCode, m_can_do_user_code, 0);
    store.read(key::UserCode, m_user_code);
    set_print_check_boxes();
    // Must run before set_red_black_settings, which reads m_gray_sw. With all black on and a
    // stored 0, this call makes it 1, and the pen is then disabled with its stored value kept; in
    // the other order the 0 would lead to lock_pen_off, which clears it.
    if (m_can_do_gray_sw.value != 0) open_image_processing(*this, m_gray_sw.value);
    set_red_black_settings();
    UpdateData(FALSE);
    return TRUE;
}

bool CDlgCustomSettings4::red_pen_offered() const {
    return m_common.can_do_red.value != 0 && m_common.can_do_pen_red.value != 0;
}

void CDlgCustomSettings4::enable_pen(bool enabled) {
    enable(col::pen_group, enabled);
    enable(ids::pen_red, enabled);
}

void CDlgCustomSettings4::lock_pen_off() {
    m_common.pen_red.value = 0;
    set_check(ids::pen_red, false);
    enable_pen(false);
}

void CDlgCustomSettings4::set_red_black_settings() {
    const Common_Settings& s = m_common;
    if (s.can_do_red.value == 0) {
        for (UINT id : {col::image_processing_group, col::pen_settings_group, col::pen_group, ids::image_group,
                        ids::pen_red, ids::image_black, ids::image_red})
            enable(id, false);
        return;
    }
    if (s.can_do_pen_red.value != 1 || m_gray_sw.value != 0) {
        // Locked without clearing: a stored red pen is kept until the user changes something.
        enable_pen(false);
    } else {
        check_from(ids::pen_red, s.pen_red.value);
        // All black can be on here only when the model has no colour choice, since
        // open_image_processing would otherwise have set m_gray_sw to 1.
        if (s.fill_mode.value == 1) lock_pen_off();
        else enable_pen(true);
    }
    set_check(ids::image_red, s.image_red.value != 0);
    set_check(ids::image_black, s.image_red.value == 0);
}

// Ticking all black sets m_gray_sw to 1 inside follow_all_black and clears the pen. Unticking
// leaves it at 1, so the pen stays disabled until the user clicks full colour.
void CDlgCustomSettings4::on_all_black_clicked() {
    bool all_black = m_common.fill_mode.value == 1;
    follow_all_black(*this, m_gray_sw.value);
    if (all_black) lock_pen_off();
    if (m_common.can_do_red.value == 1 && m_common.can_do_pen_red.value == 1 && m_gray_sw.value == 0) {
        if (all_black) lock_pen_off();
        else enable_pen(true);
    }
}

void CDlgCustomSettings4::on_clicked_monochrome() {
    UpdateData(TRUE);
    m_gray_sw.value = 1;
    // Monochrome discards the pen choice: going back to full colour can enable the box, but
    // pen_red stays 0 until it is ticked again.
    if (red_pen_offered()) lock_pen_off();
}

void CDlgCustomSettings4::on_clicked_full_colour() {
    UpdateData(TRUE);
    m_gray_sw.value = 0;
    // Full colour alone does not open the pen, as a fill_mode of 1 still keeps it disabled.
    if (red_pen_offered()) enable_pen(m_common.fill_mode.value != 1);
}

void CDlgCustomSettings4::on_user_code_left_focus() { check_user_code_on_focus_loss(*this, m_user_code); }

void CDlgCustomSettings4::OnOK() {
    if (!UpdateData(TRUE)) return;
    write_common_settings(m_common);
    Setting_Store::write(m_gray_sw);
    if (m_can_do_user_code.value != 0) write_user_code(m_user_code);
    EndDialog(IDOK);
}
