// Fuzz target: the drawing file, read as `trv8plot plot --drawing` reads it. Image primitives
// may name the image target's seed files, whose folder stands for the drawing's folder. The
// reading (a scan straight into primitives where it can) must give what the full reader gives:
// the same message, or the same primitives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawing_reader.h"
#include "drawing_units.h"
#include "image_files.h"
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

// What the scan reads by hand of a primitive: its type, its points or position, its rendition's
// attributes; the rest comes from the full reader on both sides.
std::string described(const trv8::input::Primitive& primitive) {
    std::string text(trv8::input::type_name(primitive.shape));
    std::visit(
        [&](const auto& s) {
            if constexpr (requires { s.points; })
                for (const auto& p : s.points) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
            if constexpr (requires { s.position; }) text += " @" + std::to_string(s.position.x) + "," + std::to_string(s.position.y);
        },
        primitive.shape);
    const HT_Rendition_Attributes& a = primitive.rendition;
    for (int v : {int(a.color.r), int(a.color.g), int(a.color.b), a.color_index, a.line_weight, a.line_pattern,
                  a.start_cap, a.end_cap, a.line_join, a.fill_pattern, a.fill_flags, int(a.adaptive_pattern), int(bool(a.clip)),
                  int(primitive.explicit_color.has_value())})
        text += " " + std::to_string(v);
    return text + "\n";
}

template <class Read>
std::string outcome(Read&& read) {
    try {
        std::string text;
        for (const trv8::input::Primitive& p : read()) text += described(p);
        return text;
    } catch (const trv8::input::Input_Error& error) {
        return std::string("error: ") + error.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::input::Drawing_Limits limits = fuzz_limits();
    // A resolution, so that drawings in millimetres and inches are read (and scaled) too.
    static const trv8::input::Drawing_Resolution resolution{600, 600};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A clear refusal is the loader doing its job; a different answer from the full reader is not.
    const std::string loaded = outcome(
        [&] { return trv8::input::load_drawing(text, "fuzz.json", TRV8_FUZZ_IMAGE_DIR, limits, {}, resolution).primitives; });
    const std::string full = outcome([&] {
        return trv8::input::read_primitives(text, "fuzz.json", trv8::input::Folder_Image_Files(TRV8_FUZZ_IMAGE_DIR), limits,
                                            {}, trv8::input::scanned_units(text), resolution);
    });
    if (loaded != full) std::abort();
    return 0;
}
