#pragma once
// The colour and user-code dialog (template 112): the print settings, monochrome or full-colour
// image processing, the red pen, the image colour, the output tray, the emulation after the job
// and the user code. Monochrome processing and the all-black box both lock the red pen off.

#include "ui/custom_settings_dialog.h"

class CDlgCustomSettings4 : public ui::Custom_Settings_Dialog {
public:
    CDlgCustomSettings4(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent);
    INT_PTR DoModal() override;

    ui::Long_Setting m_can_do_gray_sw, m_gray_sw{{}, 1};
    ui::Long_Setting m_can_do_user_code;
    ui::String_Setting m_user_code;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void on_all_black_clicked() override;
    void on_clicked_monochrome();
    void on_clicked_full_colour();
    void on_user_code_left_focus();

    DECLARE_MESSAGE_MAP()

private:
    void set_red_black_settings();
    // The red pen box and its frame.
    void enable_pen(bool enabled);
    // The red pen cleared and its box locked.
    void lock_pen_off();
    bool red_pen_offered() const;
};
