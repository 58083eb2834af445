// Fuzz target: an image file as the drawing's image primitives read it, through both readers
// (colours for shared and RGB images, indices or gray levels for index images) with the
// drawing's default size limit.
#include <cstddef>
#include <cstdint>

#include "image_file.h"
#include "input/drawing.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::fuzz::Input_File file("image");
    static const int max_dimension = trv8::input::Drawing_Limits{}.max_image_dimension;
    file.write(data, size);
    try {
        trv8::input::read_rgba_pixels(file.path(), max_dimension);
    } catch (const trv8::input::Image_Error&) {
    }
    try {
        trv8::input::read_index_pixels(file.path(), max_dimension);
    } catch (const trv8::input::Image_Error&) {
    }
    return 0;
}
