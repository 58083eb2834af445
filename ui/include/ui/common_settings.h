#pragma once
// The 22 settings every custom-settings dialog reads when it opens and (all but the model
// number and the two list gates) writes back on OK.

#include "ui/setting_store.h"

namespace ui {

struct Common_Settings {
    Long_Setting device_id;
    Long_Setting can_do_out_tray, out_tray_mode;
    Long_Setting can_do_end_emu, end_emu_mode;
    Long_Setting fill_mode, line_mode, mirror, stamp;
    Long_Setting can_do_yohaku, yohaku_top, yohaku_bottom;
    Long_Setting can_do_yohaku2, yohaku_left, yohaku_right;
    Long_Setting can_do_orb, can_do_red, can_do_pen_red, pen_red, image_red;
    Long_Setting can_do_plot_pos, plot_pos{{}, 1};
};

// Writes the common settings in the order of OK: the two list modes (each only when its list is
// in use), the print settings, the margins, then the red/black and position settings.
void write_common_settings(const Common_Settings& settings);

}  // namespace ui
