/*
 * Writes the shared settings back through Setting_Store: the two list modes only when their gate
 * is not 0, the others unconditionally, touched or not.
 */
#include "ui/common_settings.h"

namespace ui {

void write_common_settings(const Common_Settings& s) {
    // An undeclared gate is also 0, and its mode was never read, so writing it would overwrite the
    // stored one.
    if (s.can_do_out_tray.value != 0) Setting_Store::write(s.out_tray_mode);
    if (s.can_do_end_emu.value != 0) Setting_Store::write(s.end_emu_mode);
    for (const Long_Setting* setting :
         {&s.fill_mode, &s.line_mode, &s.mirror, &s.stamp, &s.can_do_yohaku, &s.yohaku_top, &s.yohaku_bottom,
          &s.can_do_yohaku2, &s.yohaku_left, &s.yohaku_right, &s.can_do_orb, &s.can_do_red, &s.can_do_pen_red,
          &s.pen_red, &s.image_red, &s.can_do_plot_pos, &s.plot_pos})
        Setting_Store::write(*setting);
}

}  // namespace ui
