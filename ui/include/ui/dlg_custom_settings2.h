#pragma once
// The red/black dialog (template 105), for the models that print red as well as black: the print
// settings, the red pen, the image colour, the output tray and the emulation after the job.

#include "ui/custom_settings_dialog.h"

class CDlgCustomSettings2 : public ui::Custom_Settings_Dialog {
public:
    CDlgCustomSettings2(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent);
    INT_PTR DoModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void on_all_black_clicked() override;

    DECLARE_MESSAGE_MAP()

private:
    void set_red_black_group();
    // The all-black box forces the red pen off and locks it while it stays checked.
    void lock_red_pen_by_all_black();
};
