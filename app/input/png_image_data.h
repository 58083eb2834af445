#pragma once
// The image data of a plain PNG (8-bit RGB or RGBA rows, not interlaced) read without libpng,
// for large pictures: ISA-L inflates the IDAT chunks on the calling thread while a second
// thread undoes the rows' filters into pixels (or, for a large stream on a machine of several
// processors, the parallel inflater inflates on all of them and the calling thread undoes the
// filters from its bytes), and a further thread stores the rows, so that the stages of the
// decode overlap. libpng's row reader does all on one thread through zlib, several times as
// slowly on a large photo.

#include <cstdint>
#include <cstdio>

#include "host/picture_spool.h"
#include "parallel_inflate.h"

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
// row is complete. Raises Image_Error with libpng's words for what libpng also refuses. Gives
// the place of the last chunk head it came to: those before it were read whole.
long read_png_image_data(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool);

// From how many bytes of rows the image data is inflated on the shared thread pool's cores
// (where it has more than one), and how the stream is cut there.
struct Png_Data_Split {
    std::uint64_t parallel_from_bytes = std::uint64_t{32} << 20;
    // Chunks in flight bound the memory the inflater takes, whatever the number of cores (20:
    // ~45 MiB in all for a photo); a core is left to the threads that unfilter and store the
    // rows, which keep pace with the inflater only on a core of their own.
    Parallel_Inflate_Tuning inflate = {Parallel_Inflate_Tuning{}.chunk_bytes, 20, 1};
};
// Test hook: small files take the many-core path when `parallel_from_bytes` is small.
void set_png_data_split_for_test(const Png_Data_Split& split);

}  // namespace trv8::input
