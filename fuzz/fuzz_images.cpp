// Fuzz target: an image file as the drawing's image primitives read it, through every reader
// (colours for shared and RGB images, indices or gray levels for index images, and the rows of
// a large shared image, which must be the whole decode's wherever both take the file, and the
// index values stored row by row, which must be those held whole).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
    std::optional<trv8::input::Rgba_Pixels> whole;
    try {
        whole = trv8::input::read_rgba_pixels(open, max_dimension);
    } catch (const trv8::input::Image_Error&) {
    }
    std::rewind(open);
    try {
        if (auto spooled = trv8::input::read_spooled_pixels(open, max_dimension, 0); spooled && whole) {
            if (spooled->width != whole->width || spooled->height != whole->height) __builtin_trap();
            std::vector<HT_RGB32> row(static_cast<std::size_t>(spooled->width));
            for (int y = 0; y < spooled->height; ++y) {
                if (!spooled->rows->read_row(y, row.data()) ||
                    !std::equal(row.begin(), row.end(), whole->pixels.begin() + std::ptrdiff_t(y) * whole->width))
                    __builtin_trap();
            }
        }
    } catch (const trv8::input::Image_Error&) {
    }
    // Index values held whole and stored row by row in a temporary file: the same values, or
    // the same refusal.
    auto index_pixels = [&](std::uint64_t held_pixels) -> std::variant<trv8::input::Index_Pixels, std::string> {
        std::rewind(open);
        try {
            return trv8::input::read_index_pixels(open, max_dimension, held_pixels);
        } catch (const trv8::input::Image_Error& error) {
            return std::string(error.what());
        }
    };
    const auto held = index_pixels(UINT64_MAX), stored = index_pixels(0);
    if (held.index() != stored.index()) __builtin_trap();
    if (const auto* h = std::get_if<trv8::input::Index_Pixels>(&held)) {
        const auto& s = std::get<trv8::input::Index_Pixels>(stored);
        if (h->width != s.width || h->height != s.height || h->values != s.values || h->palette != s.palette)
            __builtin_trap();
    } else if (std::get<std::string>(held) != std::get<std::string>(stored)) {
        __builtin_trap();
    }
    std::fclose(open);
    return 0;
}
