#pragma once
// The monochrome / full-colour radios of the finishing and colour dialogs, and how the
// all-black box forces monochrome.

#include <cstdint>

#include "ui/custom_settings_dialog.h"

namespace ui {

// At opening (only when the model offers the choice).
void open_image_processing(Custom_Settings_Dialog& dialog, std::int32_t& gray_sw);
// After a click on the all-black box: checked forces monochrome and locks full colour;
// unchecked unlocks it and shows GraySW as it is.
void follow_all_black(Custom_Settings_Dialog& dialog, std::int32_t& gray_sw);

}  // namespace ui
