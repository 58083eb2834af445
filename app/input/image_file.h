#pragma once
// Pixels of PNG and JPEG files, for the drawing's image primitives.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/picture_spool.h"

namespace trv8::input {

// Why an image file could not be used; the message says only that, callers add which file and
// which primitive.
class Image_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows top first, each `width` pixels.
struct Rgba_Pixels {
    int width = 0, height = 0;
    std::vector<HT_RGB32> pixels;
};
struct Index_Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;  // palette indices, or gray levels 0 (black) to 255 (white)
    std::vector<HT_RGB32> palette;     // a palette image's colours by index; empty for gray images
};

// Both read a file open at its start and tell PNG from JPEG by its content.
// Any PNG or JPEG, as colours with alpha (opaque for JPEG).
Rgba_Pixels read_rgba_pixels(std::FILE* file, int max_dimension);
// A palette PNG as its palette indices; a gray PNG or JPEG as its gray levels. Colour images
// raise Image_Error. The rows of a file of more than `held_pixels` pixels go to a temporary
// file as they are decoded and come into memory once the file has given them all, so a header
// claiming more pixels than the file holds costs none.
Index_Pixels read_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);

// A picture decoded row by row into a spool, so that only a row of it is ever in memory.
struct Spooled_Pixels {
    int width = 0, height = 0;
    std::shared_ptr<HT_Picture_Spool> rows;
};
// Any JPEG or PNG of more than `held_pixels` pixels into a spool: read_rgba_pixels' pixels, row
// by row. Nothing for a smaller file, which is left at its start for read_rgba_pixels.
std::optional<Spooled_Pixels> read_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);
// The spooled pixels, read back into memory.
Rgba_Pixels held_rows(const Spooled_Pixels& pixels);
// read_rgba_pixels' pixels, of a file of more than `held_pixels` pixels decoded into a spool
// first where read_spooled_pixels takes it: memory for them is taken once the file has given
// them all, so a header claiming more pixels than the file holds costs none.
Rgba_Pixels read_rgba_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);

// The refusal of an image larger than `max_dimension` pixels in either direction.
std::string size_refusal(std::uint64_t width, std::uint64_t height, int max_dimension);

}  // namespace trv8::input
