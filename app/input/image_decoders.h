#pragma once
// The PNG and JPEG decoders behind image_file.h; each reads an open file from its start and
// raises Image_Error.

#include <cstdio>

#include "image_file.h"

namespace trv8::input {

Rgba_Pixels png_rgba_pixels(std::FILE* file, int max_dimension);
Index_Pixels png_index_pixels(std::FILE* file, int max_dimension);
Rgba_Pixels jpeg_rgba_pixels(std::FILE* file, int max_dimension);
Index_Pixels jpeg_index_pixels(std::FILE* file, int max_dimension);

}  // namespace trv8::input
