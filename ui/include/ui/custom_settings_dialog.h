#pragma once
// What the four custom-settings dialogs share: the definition they edit, the 22 common
// settings, the output-tray and emulation lists, the three print-setting check boxes and the
// help. Each dialog adds its own groups and its own steps.

#include <cstdint>

#include "afx/afxwin.h"
#include "host/definition.h"
#include "ui/common_settings.h"

namespace ui {

class Custom_Settings_Dialog : public CDialog {
public:
    Custom_Settings_Dialog(UINT template_id, HT_Smart_Pointer<HT_Plotter_Definition> definition, CWnd* parent);

    Common_Settings m_common;

    // Control state by identifier; a missing control is left alone.
    void enable(UINT id, bool enabled);
    void show(UINT id, bool visible);
    void set_check(UINT id, bool checked);
    bool checked(UINT id) const;
    // 0 unchecks, 1 checks, any other value leaves the box as it is.
    void check_from(UINT id, std::int32_t value);

protected:
    Setting_Store open_settings() const { return Setting_Store(*m_definition); }
    const HT_Plotter_Definition& definition() const { return *m_definition; }
    CComboBox* combo(UINT id) const;
    // Reads the common settings in their order, filling each list right after its mode.
    void read_common_settings(const Setting_Store& store);
    // The all-black, mirror and stamp boxes from their settings (Line_Mode follows Fill_Mode).
    void set_print_check_boxes();

    // Steps a dialog adds after the common ones.
    virtual void on_tray_chosen() {}
    virtual void on_all_black_clicked() {}

    void on_clicked_help();
    BOOL OnHelpInfo(HELPINFO* info);
    void on_tray_changed();
    void on_emulation_changed();
    void on_clicked_all_black();
    void on_clicked_mirror();
    void on_clicked_stamp();
    // Mapped by the dialogs that have the red pen box (1054) and the image colour radios.
    void on_clicked_pen_red();
    void on_clicked_image_black();
    void on_clicked_image_red();

    DECLARE_MESSAGE_MAP()

private:
    void read_option_list(const Setting_Store& store, const char16_t* gate_key, Long_Setting& gate,
                          const char16_t* mode_key, Long_Setting& mode, UINT list_id, bool trays);

    HT_Smart_Pointer<HT_Plotter_Definition> m_definition;
};

}  // namespace ui
