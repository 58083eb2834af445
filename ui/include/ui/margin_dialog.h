#pragma once
// What the general and finishing dialogs share: the four margins with their up-down controls and
// their check, and the position group for non-standard sizes on a roll.

#include <array>

#include "ui/custom_settings_dialog.h"

namespace ui {

class Margin_Dialog : public Custom_Settings_Dialog {
public:
    enum Edge { top, bottom, left, right };
    static constexpr std::array<Edge, 4> edges{top, bottom, left, right};

    using Custom_Settings_Dialog::Custom_Settings_Dialog;

    std::array<CString, 4> m_margin_text;        // at most 3 characters each
    std::array<CSpinButtonCtrl, 4> m_margin_spin;

    Long_Setting& margin(Edge edge);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // The margin values, once read, as plain signed decimal texts.
    void margin_texts_from_values();
    // Each margin edit becomes the buddy of its up-down control.
    void attach_buddies();
    // The media tests, worked out when the dialog opens: the current source is one of the
    // model's rolls; the current size is non-standard. Both open the position and margin groups.
    bool roll_test() const;
    bool non_standard_size_test(bool user_dash_counts) const;
    void set_position_group(bool open);
    void set_margin_group(bool open);
    // Checks the margin of one edge, telling the user when it corrects it; false then. On a focus
    // loss the controls are read first.
    bool check_margin(Edge edge, bool on_focus_loss);
    // All four, top to bottom to left to right, each telling its own correction.
    bool check_all_margins();

    void on_margin_top_left_focus() { check_margin(top, true); }
    void on_margin_bottom_left_focus() { check_margin(bottom, true); }
    void on_margin_left_left_focus() { check_margin(left, true); }
    void on_margin_right_left_focus() { check_margin(right, true); }
    void on_margin_step(NMHDR* header, LRESULT* result);
    void on_clicked_position_centre() { choose_position(1); }
    void on_clicked_position_right() { choose_position(2); }
    void on_clicked_position_left() { choose_position(3); }

    DECLARE_MESSAGE_MAP()

private:
    void choose_position(std::int32_t plot_pos);
};

}  // namespace ui
