#pragma once
// The custom settings as the driver holds them for a job: every value is the item's long value
// (a 32-bit signed integer), flags are zero or non-zero.

#include <cstdint>
#include <string>

struct Custom_Settings {
    std::int32_t optional_hpgl2_cmds = 0;  // Optional_HPGL2_Cmds_Supported: bit 0 encoded moves, bit 7 MC/TR
    std::int32_t optional_rtl_cmds = 0;    // Optional_RTL_Cmds_Supported: bit 6 raster scaling
    std::int32_t device_id = 0;
    std::int32_t can_do_out_tray = 0, out_tray_mode = 0;
    std::int32_t can_do_end_emu = 0, end_emu_mode = 0;
    std::int32_t mirror = 0, stamp = 0;
    std::int32_t can_do_yohaku = 0, yohaku_top = 0, yohaku_bottom = 0;
    std::int32_t can_do_yohaku2 = 0, yohaku_left = 0, yohaku_right = 0;
    std::int32_t fill_mode = 0;
    std::int32_t emulation = 0;
    std::int32_t can_do_orb = 0;
    std::int32_t can_do_red = 0, can_do_pen_red = 0, pen_red = 0, image_red = 0;
    std::int32_t can_do_plot_pos = 0, plot_pos = 0;
    std::int32_t can_do_folder_stamp = 0, folder_stamp = 0;
    std::int32_t can_do_direct_pri_sw = 0, direct_pri_sw = 0;
    std::int32_t can_do_gray_sw = 0, gray_sw = 0;
    bool color_output = false;  // GraySW present with the value 0
    std::int32_t can_do_user_code = 0;
    std::u16string user_code;  // at most 15 units
};
