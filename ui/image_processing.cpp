/*
 * Keeps the monochrome and full-colour radios in step with the caller's gray_sw, with all black
 * (fill_mode 1) forcing gray_sw to 1 and disabling full colour.
 */
#include "image_processing.h"

#include "ui/control_ids.h"

namespace ui {

namespace {
void show_gray(Custom_Settings_Dialog& dialog, std::int32_t gray_sw) {
    dialog.set_check(ids::monochrome, gray_sw == 1);
    dialog.set_check(ids::full_colour, gray_sw != 1);
}

void force_monochrome(Custom_Settings_Dialog& dialog, std::int32_t& gray_sw) {
    gray_sw = 1;
    show_gray(dialog, gray_sw);
    dialog.enable(ids::full_colour, false);
}
}  // namespace

void open_image_processing(Custom_Settings_Dialog& dialog, std::int32_t& gray_sw) {
    if (dialog.m_common.fill_mode.value == 1) return force_monochrome(dialog, gray_sw);
    // A stored value other than 1 becomes 0 in the caller's variable too, so a 7 opens as full
    // colour.
    if (gray_sw != 1) gray_sw = 0;
    show_gray(dialog, gray_sw);
}

void follow_all_black(Custom_Settings_Dialog& dialog, std::int32_t& gray_sw) {
    if (dialog.m_common.fill_mode.value == 1) return force_monochrome(dialog, gray_sw);
    dialog.enable(ids::full_colour, true);
    show_gray(dialog, gray_sw);
}

}  // namespace ui
