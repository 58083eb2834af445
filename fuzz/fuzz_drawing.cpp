// Fuzz target: the drawing file, read as `trv8plot plot --drawing` reads it. Image primitives
// may name the image target's seed files, whose folder stands for the drawing's folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/drawing.h"

namespace {

// Limits of the program's kind, only smaller: at the program's own, one image primitive may
// rightly take 1.6 GB and seconds to resample, past the fuzzer's bounds for a run. What must
// hold is that every limit is kept, whatever the file says.
trv8::input::Drawing_Limits fuzz_limits() {
    trv8::input::Drawing_Limits limits;
    limits.max_points = 1'000'000;
    limits.max_image_dimension = 2000;
    limits.max_image_pixels = 16 << 20;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::input::Drawing_Limits limits = fuzz_limits();
    // A resolution, so that drawings in millimetres and inches are read (and scaled) too.
    static const trv8::input::Drawing_Resolution resolution{600, 600};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        trv8::input::load_drawing(text, "fuzz.json", TRV8_FUZZ_IMAGE_DIR, limits, {}, resolution);
    } catch (const trv8::input::Input_Error&) {
        // A clear refusal is the loader doing its job.
    }
    return 0;
}
