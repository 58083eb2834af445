/*
 * Keeps the stored number, the edit text and the up-down position of each margin in step. Texts
 * are made from the numbers, exchanged with the controls, then judged on a focus loss or in the
 * check of all four, which puts the accepted or corrected number back into the common settings.
 * The position and margin groups are opened or closed as the caller asks, and controls the model
 * does not offer are hidden. The first data exchange has to attach the up-down controls before
 * buddies, ranges or positions are set.
 */
#include "ui/margin_dialog.h"

#include <string>

#include "margin_check.h"
#include "model_sets.h"
#include "description/custom_settings_schema.h"
#include "ui/control_ids.h"

namespace ui {

namespace {

struct Edge_Controls {
    UINT edit, spin, label, unit;
    const char16_t* error_caption;
};

// Indexed directly by Edge, so the rows must stay in the order top, bottom, left, right.
constexpr Edge_Controls edge_controls[] = {
    {ids::margin_top, ids::spin_top, ids::label_top, ids::unit_top, u"上端余白 設定ｴﾗｰ"},
    {ids::margin_bottom, ids::spin_bottom, ids::label_bottom, ids::unit_bottom, u"下端余白 設定ｴﾗｰ"},
    {ids::margin_left, ids::spin_left, ids::label_left, ids::unit_left, u"左端余白 設定ｴﾗｰ"},
    {ids::margin_right, ids::spin_right, ids::label_right, ids::unit_right, u"右端余白 設定ｴﾗｰ"},
};

constexpr std::size_t margin_text_limit = 3;
constexpr short lowest_margin = setting_bounds::margin_lowest, highest_margin = setting_bounds::margin_highest;

// The digits and minus sign are plain ASCII, so each char widens unchanged to char16_t.
std::u16string decimal(std::int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

BEGIN_MESSAGE_MAP(Margin_Dialog, Custom_Settings_Dialog)
    ON_EN_KILLFOCUS(ids::margin_top, &Margin_Dialog::on_margin_top_left_focus)
    ON_EN_KILLFOCUS(ids::margin_bottom, &Margin_Dialog::on_margin_bottom_left_focus)
    ON_EN_KILLFOCUS(ids::margin_left, &Margin_Dialog::on_margin_left_left_focus)
    ON_EN_KILLFOCUS(ids::margin_right, &Margin_Dialog::on_margin_right_left_focus)
    ON_NOTIFY(UDN_DELTAPOS, ids::spin_top, &Margin_Dialog::on_margin_step)
    ON_NOTIFY(UDN_DELTAPOS, ids::spin_bottom, &Margin_Dialog::on_margin_step)
    ON_NOTIFY(UDN_DELTAPOS, ids::spin_left, &Margin_Dialog::on_margin_step)
    ON_NOTIFY(UDN_DELTAPOS, ids::spin_right, &Margin_Dialog::on_margin_step)
    ON_BN_CLICKED(ids::position_centre, &Margin_Dialog::on_clicked_position_centre)
    ON_BN_CLICKED(ids::position_right, &Margin_Dialog::on_clicked_position_right)
    ON_BN_CLICKED(ids::position_left, &Margin_Dialog::on_clicked_position_left)
END_MESSAGE_MAP()

Long_Setting& Margin_Dialog::margin(Edge edge) {
    // The reference leads into m_common, so a value assigned through it changes the common setting
    // itself.
    switch (edge) {
        case top: return m_common.yohaku_top;
        case bottom: return m_common.yohaku_bottom;
        case left: return m_common.yohaku_left;
        case right: break;
    }
    return m_common.yohaku_right;
}

void Margin_Dialog::DoDataExchange(CDataExchange* pDX) {
    for (Edge edge : edges) {
        const Edge_Controls& c = edge_controls[edge];
        DDX_Control(pDX, static_cast<int>(c.spin), m_margin_spin[edge]);
        DDX_Text(pDX, static_cast<int>(c.edit), m_margin_text[edge]);
        // An edit the user cannot reach cannot be mended by them: its over-long stored value is
        // left to the margin check, which corrects it, rather than failing every exchange.
        CWnd* edit = GetDlgItem(static_cast<int>(c.edit));
        bool reachable = edit && edit->IsWindowEnabled() && edit->IsWindowVisible();
        // When loading, DDV_MaxChars only limits what can be typed, so it runs for every edge.
        // When saving, it can fail the exchange, so it runs only for an edit the user can reach.
        if (!pDX->m_bSaveAndValidate || reachable)
            DDV_MaxChars(pDX, m_margin_text[edge], static_cast<int>(margin_text_limit));
    }
}

void Margin_Dialog::margin_texts_from_values() {
    for (Edge edge : edges) m_margin_text[edge] = decimal(margin(edge).value);
}

void Margin_Dialog::attach_buddies() {
    // Needs the up-down controls already attached by DDX_Control, that is, one completed exchange.
    for (Edge edge : edges) m_margin_spin[edge].SetBuddy(GetDlgItem(static_cast<int>(edge_controls[edge].edit)));
}

namespace {
const HT_Media_Configuration* media_of(const HT_Plotter_Definition& definition) {
    const HT_Std_Plotter_Configuration* configuration = definition.get_plotter_configuration();
    return configuration ? configuration->get_media_configuration() : nullptr;
}
}  // namespace

bool Margin_Dialog::roll_test() const {
    const HT_Media_Configuration* media = media_of(definition());
    // Without a media configuration both media tests answer false.
    return media && roll_source(m_common.device_id.value, media->source_name);
}

bool Margin_Dialog::non_standard_size_test(bool user_dash_counts) const {
    const HT_Media_Configuration* media = media_of(definition());
    return media && non_standard_size(media->size_name, user_dash_counts);
}

void Margin_Dialog::set_position_group(bool open) {
    Common_Settings& s = m_common;
    // A model without the position setting has the whole group hidden, whatever the media is.
    if (s.can_do_plot_pos.value == 0) {
        for (UINT id : {ids::position_centre, ids::position_right, ids::position_left, ids::position_group}) show(id, false);
        return;
    }
    bool three = three_position_model(s.device_id.value);
    for (UINT id : {ids::position_centre, ids::position_right, ids::position_group}) enable(id, open);
    if (three) {
        enable(ids::position_left, open);
    } else {
        show(ids::position_left, false);
        SetDlgItemText(ids::position_centre, u"中央寄せ(&C)");
    }
    // Closing the group clears the radios but leaves the stored plot_pos as it was.
    if (!open) {
        for (UINT id : {ids::position_centre, ids::position_right, ids::position_left}) set_check(id, false);
        return;
    }
    // With two positions, anything but centre (1) becomes right (2), so a stored 3 or 0 still
    // leaves one radio checked. Three-position models keep their value, and one outside 1 to 3
    // checks none.
    if (!three && s.plot_pos.value != 1) s.plot_pos.value = 2;
    set_check(ids::position_centre, s.plot_pos.value == 1);
    set_check(ids::position_right, s.plot_pos.value == 2);
    if (three) set_check(ids::position_left, s.plot_pos.value == 3);
}

void Margin_Dialog::set_margin_group(bool open) {
    // This capability governs only the left and right margins: without it their controls are
    // hidden, while top and bottom merely follow the open state.
    bool left_and_right = m_common.can_do_yohaku2.value != 0;
    for (Edge edge : edges) {
        const Edge_Controls& c = edge_controls[edge];
        bool side = edge == left || edge == right;
        for (UINT id : {c.edit, c.spin, c.label, c.unit}) {
            if (side && !left_and_right) show(id, false);
            else enable(id, open);
        }
        if (open && (!side || left_and_right)) {
            // The range goes first because the control holds a position within its current range:
            // a new up-down control covers 0 to 100, so a stored 150 would be cut to 100.
            m_margin_spin[edge].SetRange(lowest_margin, highest_margin);
            m_margin_spin[edge].SetPos(margin(edge).value);
        }
    }
    enable(ids::margin_group, open);
}

bool Margin_Dialog::check_margin(Edge edge, bool on_focus_loss) {
    // Without a focus loss the text members are judged as they are, so the caller must have read
    // the controls beforehand.
    if (on_focus_loss) UpdateData(TRUE);
    Margin_Verdict verdict = judge_margin(m_margin_text[edge]);
    // The number is stored even when the text is refused: "250" gives 200 here, the text becomes
    // "200", and the result is still false.
    margin(edge).value = verdict.value;
    if (!verdict.corrected_text) return true;
    m_margin_text[edge] = *verdict.corrected_text;
    // The corrected text is put into the edit before the message opens, so a check started by a
    // focus change during the message reads a valid entry.
    UpdateData(FALSE);
    MessageBox(margin_range_message, edge_controls[edge].error_caption, MB_OK);
    if (CWnd* edit = GetDlgItem(static_cast<int>(edge_controls[edge].edit))) edit->SetFocus();
    return false;
}

bool Margin_Dialog::check_all_margins() {
    bool all_valid = true;
    // check_margin stands before the && so that it runs for every edge even after a failure. If
    // top and left are both refused, two messages appear and the focus ends on left.
    for (Edge edge : edges) all_valid = check_margin(edge, false) && all_valid;
    return all_valid;
}

// A zero result lets the up-down control carry out the step.
void Margin_Dialog::on_margin_step(NMHDR*, LRESULT* result) { *result = 0; }

void Margin_Dialog::choose_position(std::int32_t plot_pos) {
    // Reads the controls into the members before recording the choice; the numbers are those
    // set_position_group compares with, 1 centre, 2 right and 3 left.
    UpdateData(TRUE);
    m_common.plot_pos.value = plot_pos;
}

}  // namespace ui
