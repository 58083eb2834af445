#pragma once
// The general dialog (template 101): print settings, the position of non-standard sizes on the
// roll, the four margins, the output tray and the emulation after the job. For every model
// without a dialog of its own.

#include "ui/margin_dialog.h"

class CDlgCustomSettings : public ui::Margin_Dialog {
public:
    CDlgCustomSettings(HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent);
    INT_PTR DoModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Two-position models: the centre and right radios move toward the edge the hidden left
    // radio leaves free.
    void move_remaining_radios();
};
