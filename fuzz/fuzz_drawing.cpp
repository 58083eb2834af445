// Fuzz target: the drawing file, read as `trv8plot plot --drawing` reads it. Image primitives
// may name the small image files in fuzz/images/, which stands for the drawing's folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        trv8::input::load_drawing(text, "fuzz.json", TRV8_FUZZ_IMAGE_DIR);
    } catch (const trv8::input::Input_Error&) {
        // A clear refusal is the loader doing its job.
    }
    return 0;
}
