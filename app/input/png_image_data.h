#pragma once
// The image data of a plain PNG (8-bit RGB or RGBA rows, not interlaced) read without libpng,
// for large pictures: ISA-L inflates the IDAT chunks on the calling thread while a second
// thread unfilters the rows and stores them, so the two halves of the decode overlap. libpng's
// row reader does both on one thread through zlib, about twice as slowly on a large photo.

#include <cstdint>
#include <cstdio>

#include "host/picture_spool.h"

namespace trv8::input {

struct Png_Layout {
    std::uint32_t width = 0, height = 0;
    int channels = 3;  // 3 (RGB) or 4 (RGBA), 8 bits each
};

// Whether the IDAT chunk starting at `chunk` (its length field) opens a zlib stream this
// reader takes: deflate with the full 32 KiB window and no preset dictionary, as every usual
// encoder writes. The file's position is kept.
bool png_image_data_is_plain(std::FILE* file, long chunk);

// Reads the IDAT chunks from `chunk`, the first one's start, and appends the image's rows to
// `spool` in HT_RGB32's byte order, opaque where the file has no alpha: the rows libpng's row
// reader gives with png_set_bgr and png_set_filler. As libpng, it stops as soon as the last
// row is complete. Raises Image_Error with libpng's words for what libpng also refuses.
void read_png_image_data(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool);

}  // namespace trv8::input
