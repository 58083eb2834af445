/*
 * Lays out the pen palettes: basic colours, a colour cube and then grays or black for the pen
 * palette, one ramp for the gray palette, and configured pens at the numbers their names give. The
 * pen layout leaves entry 0 as it finds it.
 */
#include "driver/palette_layouts.h"

#include "driver/pen_colors.h"
#include "host/color_cube.h"
#include "host/gray_ramp.h"

namespace {

constexpr HT_RGB32 basic_colors[] = {
    HT_RGB32::rgb(0, 0, 0),     HT_RGB32::rgb(255, 0, 0),   HT_RGB32::rgb(0, 255, 0),   HT_RGB32::rgb(255, 255, 0),
    HT_RGB32::rgb(0, 0, 255),   HT_RGB32::rgb(255, 0, 255), HT_RGB32::rgb(0, 255, 255),
};
constexpr int cube_start = 8;
// The cube's 6 * 6 * 6 = 216 colours fill entries 8 to 223, so the ramp starts at 224 and its 32
// steps end at 255.
constexpr int gray_start = 224;
constexpr int gray_steps = 32;

void install_gray_ramp(HT_Palette& palette, int start, int steps) {
    HT_Gray_Ramp ramp(steps, 1.0, 0);
    ramp.set_start_index(start);
    palette.install(ramp);
}

}  // namespace

void fill_pen_palette(HT_Palette& palette, bool gray_ramp) {
    int entry = 1;
    for (HT_RGB32 color : basic_colors) palette.set_entry(entry++, color);
    HT_Color_Cube cube(6, 1.0, 0);
    cube.set_start_index(cube_start);
    palette.install(cube);
    if (gray_ramp) {
        install_gray_ramp(palette, gray_start, gray_steps);
        return;
    }
    for (entry = gray_start; entry < HT_Palette::size; ++entry) palette.set_entry(entry, HT_RGB32::rgb(0, 0, 0));
}

void fill_gray_palette(HT_Palette& palette) { install_gray_ramp(palette, 0, HT_Palette::size); }

void fill_physical_pen_palette(HT_Palette& palette, const HT_Pen_Configuration& pens) {
    for (const HT_Physical_Pen& pen : pens.pens) {
        long number = pen_number(pen.name);
        // A name that does not start with a number reads as 0 and is passed over.
        if (number >= 1 && number < HT_Palette::size) palette.set_entry(static_cast<int>(number), pen.color);
    }
}
