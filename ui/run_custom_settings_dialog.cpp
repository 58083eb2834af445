/*
 * Turns a template number into one of four dialog objects and runs it modally over the host's
 * window, reporting true only for IDOK.
 */
#include <memory>

#include "afx/afxwin.h"
#include "ui/control_ids.h"
#include "ui/custom_settings_dialogs.h"
#include "ui/dlg_custom_settings.h"
#include "ui/dlg_custom_settings2.h"
#include "ui/dlg_custom_settings3.h"
#include "ui/dlg_custom_settings4.h"

namespace {
std::unique_ptr<CDialog> make_dialog(UINT template_id, HT_Smart_Pointer<HT_Plotter_Definition> definition,
                                     CWnd* parent) {
    switch (template_id) {
        case ui::IDD_GENERAL: return std::make_unique<CDlgCustomSettings>(std::move(definition), parent);
        case ui::IDD_RED_BLACK: return std::make_unique<CDlgCustomSettings2>(std::move(definition), parent);
        case ui::IDD_FINISHING: return std::make_unique<CDlgCustomSettings3>(std::move(definition), parent);
        case ui::IDD_COLOUR: return std::make_unique<CDlgCustomSettings4>(std::move(definition), parent);
        default: return nullptr;
    }
}
}  // namespace

bool trv8_run_custom_settings_dialog(UINT template_id, HT_Plotter_Definition& definition, HWND parent) {
    // Must come before the dialog is made and run, since template and string lookups use the
    // current module; the previous state returns when the function ends.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd parent_window;
    parent_window.Attach(parent);
    std::unique_ptr<CDialog> dialog = make_dialog(template_id, HT_Smart_Pointer<HT_Plotter_Definition>(&definition),
                                                  &parent_window);
    bool confirmed = dialog && dialog->DoModal() == IDOK;
    // The CWnd destructor destroys a window it still holds, so without this the host's own window
    // would be closed on return.
    parent_window.Detach();
    return confirmed;
}
