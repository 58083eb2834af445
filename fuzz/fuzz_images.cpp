// Fuzz target: an image file as the drawing's image primitives read it, through both readers
// (colours for shared and RGB images, indices or gray levels for index images).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "image_file.h"
#include "input_file.h"

namespace {

// Smaller than the program's 20000: at that size a header alone rightly asks for 1.6 GB, past
// the fuzzer's memory bound for one run. What must hold is that the limit given is kept.
constexpr int max_dimension = 4000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::fuzz::Input_File file("image");
    file.write(data, size);
    std::FILE* open = std::fopen(file.path().c_str(), "rb");
    if (!open) return 0;
    // A clear refusal is the decoder doing its job.
    try {
        trv8::input::read_rgba_pixels(open, max_dimension);
    } catch (const trv8::input::Image_Error&) {
    }
    std::rewind(open);
    try {
        trv8::input::read_index_pixels(open, max_dimension);
    } catch (const trv8::input::Image_Error&) {
    }
    std::fclose(open);
    return 0;
}
