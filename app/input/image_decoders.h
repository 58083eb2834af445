#pragma once
// The PNG and JPEG decoders behind image_file.h; each reads an open file from its start and
// raises Image_Error.

#include <cstdio>

#include "image_file.h"

namespace trv8::input {

Rgba_Pixels png_rgba_pixels(std::FILE* file, int max_dimension);
Index_Pixels png_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);
std::optional<Spooled_Pixels> png_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);
std::optional<Spooled_Pixels> jpeg_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);
Rgba_Pixels jpeg_rgba_pixels(std::FILE* file, int max_dimension);
Index_Pixels jpeg_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels);

}  // namespace trv8::input
