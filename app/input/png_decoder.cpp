// PNG through libpng: the simplified API for colours, the full API where the palette indices
// themselves are wanted (the simplified API may rebuild the palette).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "image_decoders.h"

namespace trv8::input {

namespace {

struct Png_Failure {
    char decode_error[200] = "corrupt data";  // filled inside libpng, so it must not allocate
    std::string refusal;                      // an image read correctly but not usable
};

// libpng errors must not return: they go back to read_indices' setjmp.
void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Png_Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->decode_error, sizeof failure->decode_error, "%s", message);
    png_longjmp(png, 1);
}
void on_png_warning(png_structp, png_const_charp) {}

// Whether the image read is one index images cannot use, and why. Out of line, so that the
// strings it builds live outside the frame of read_indices' setjmp.
[[gnu::noinline]] bool refused(png_uint_32 width, png_uint_32 height, int color_type, int max_dimension,
                               Png_Failure& failure) {
    if (width > static_cast<png_uint_32>(max_dimension) || height > static_cast<png_uint_32>(max_dimension))
        failure.refusal = size_refusal(width, height, max_dimension);
    else if (color_type == PNG_COLOR_TYPE_RGB || color_type == PNG_COLOR_TYPE_RGB_ALPHA)
        failure.refusal = "an RGB PNG; index images need a palette or gray image";
    return !failure.refusal.empty();
}

// The palette's colours, opaque: index images carry no transparency.
void read_palette(png_structp png, png_infop info, std::vector<HT_RGB32>& palette) {
    png_colorp colors = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &colors, &count)) return;
    for (int i = 0; i < count; ++i) palette.push_back(HT_RGB32::rgb(colors[i].red, colors[i].green, colors[i].blue));
}

// The decode proper. A libpng error longjmps back into this frame, so it holds no objects
// with destructors; everything it fills belongs to the caller. False: see `failure`.
bool read_indices(std::FILE* file, int max_dimension, Index_Pixels& out, Png_Failure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure.decode_error, sizeof failure.decode_error, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int color_type = png_get_color_type(png, info);
    if (refused(width, height, color_type, max_dimension, failure)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);  // one byte per index, whatever the bit depth
    } else {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_alpha(png);
    }
    png_set_strip_16(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != width) png_error(png, "unexpected PNG row layout");
    try {
        out.values.assign(static_cast<std::size_t>(width) * height, 0);
        if (color_type == PNG_COLOR_TYPE_PALETTE) read_palette(png, info, out.palette);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out.values.data() + std::size_t(y) * width, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// libpng sizes a chunk's buffer by the length the chunk claims before it reads the chunk, so a
// few bytes claiming a text of gigabytes would take that much memory. In a whole file no chunk
// runs past the end; a file whose chunks do is refused before libpng sees it.
void check_chunk_lengths(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return;  // not a seekable file: libpng alone decides
    const long size = std::ftell(file);
    long at = 8;  // past the signature
    unsigned char head[8];
    while (size >= 0 && at + 8 <= size && std::fseek(file, at, SEEK_SET) == 0 && std::fread(head, 1, 8, file) == 8) {
        long length = long(head[0]) << 24 | long(head[1]) << 16 | long(head[2]) << 8 | long(head[3]);
        if (length > size - at - 12) throw Image_Error("PNG: a chunk is longer than the rest of the file");
        if (std::memcmp(head + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    std::rewind(file);
}

std::string png_message(const png_image& image) {
    return std::string("PNG: ") + (image.message[0] ? image.message : "corrupt data");
}

}  // namespace

Rgba_Pixels png_rgba_pixels(std::FILE* file, int max_dimension) {
    check_chunk_lengths(file);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) throw Image_Error(png_message(image));
    if (image.width > static_cast<png_uint_32>(max_dimension) || image.height > static_cast<png_uint_32>(max_dimension)) {
        png_image_free(&image);
        throw Image_Error(size_refusal(image.width, image.height, max_dimension));
    }
    image.format = PNG_FORMAT_BGRA;  // the byte order of HT_RGB32
    Rgba_Pixels out;
    try {
        out.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) throw Image_Error(png_message(image));
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

Index_Pixels png_index_pixels(std::FILE* file, int max_dimension) {
    check_chunk_lengths(file);
    Index_Pixels out;
    Png_Failure failure;
    if (!read_indices(file, max_dimension, out, failure))
        throw Image_Error(failure.refusal.empty() ? std::string("PNG: ") + failure.decode_error : failure.refusal);
    return out;
}

}  // namespace trv8::input
