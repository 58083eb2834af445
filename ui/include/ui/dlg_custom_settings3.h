#pragma once
// The finishing dialog (template 111), for the models with a folding unit: the general dialog's
// settings and the preferred paper direction, the folding-unit stamp, monochrome or full-colour
// image processing and the user code.

#include "ui/margin_dialog.h"

class CDlgCustomSettings3 : public ui::Margin_Dialog {
public:
    CDlgCustomSettings3(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent);
    INT_PTR DoModal() override;

    ui::Long_Setting m_can_do_punch, m_punch, m_can_do_edgefold, m_edgefold;
    ui::Long_Setting m_can_do_folder_stamp, m_folder_stamp;
    ui::Long_Setting m_can_do_direct_pri_sw, m_direct_pri_sw;
    ui::Long_Setting m_can_do_gray_sw, m_gray_sw{{}, 1};
    ui::Long_Setting m_can_do_user_code;
    ui::String_Setting m_user_code;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void on_tray_chosen() override;
    void on_all_black_clicked() override;
    void on_clicked_folder_stamp();
    void on_clicked_landscape_first() { choose_direction(1); }
    void on_clicked_portrait_first() { choose_direction(0); }
    void on_clicked_monochrome() { choose_gray(1); }
    void on_clicked_full_colour() { choose_gray(0); }
    void on_user_code_left_focus();

    DECLARE_MESSAGE_MAP()

private:
    void read_finishing_settings(const ui::Setting_Store& store);
    void set_folder_stamp();
    void set_paper_direction();
    void choose_direction(std::int32_t direct_pri_sw);
    void choose_gray(std::int32_t gray_sw);
};
