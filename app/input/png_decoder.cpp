// PNG through libpng: the simplified API for colours, the full API where the palette indices
// themselves are wanted (the simplified API may rebuild the palette).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Whether libpng's row API gives this file's rows as the simplified API would: 8-bit colour
// rows, whole (not interlaced), with nothing the simplified API would convert (a gamma other
// than sRGB's, a colour profile, a transparent colour). Out of line, like `refused`.
[[gnu::noinline]] bool rows_as_simplified(png_structp png, png_infop info) {
    const int color_type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
    if (color_type != PNG_COLOR_TYPE_RGB && color_type != PNG_COLOR_TYPE_RGB_ALPHA) return false;
    png_fixed_point gamma = 0;
    constexpr png_fixed_point srgb_file_gamma = 45455;  // the gAMA chunk of an sRGB file
    if (png_get_gAMA_fixed(png, info, &gamma) && gamma != srgb_file_gamma) return false;
    return !png_get_valid(png, info, PNG_INFO_iCCP) && !png_get_valid(png, info, PNG_INFO_tRNS);
}

// The size refusal of read_indices, for the rows. Out of line, like `refused`.
[[gnu::noinline]] bool too_large(png_uint_32 width, png_uint_32 height, int max_dimension, Png_Failure& failure) {
    if (width > static_cast<png_uint_32>(max_dimension) || height > static_cast<png_uint_32>(max_dimension))
        failure.refusal = size_refusal(width, height, max_dimension);
    return !failure.refusal.empty();
}

enum class Rows_Read { spooled, not_spooled, failed };

// Decodes a file that qualifies, of more than `held_pixels` pixels, row by row into a spool (in
// HT_RGB32's byte order, opaque where the file has no alpha). Like read_indices, this frame
// holds no objects with destructors: the spool and the row belong to the caller.
Rows_Read read_rows(std::FILE* file, int max_dimension, std::uint64_t held_pixels, Spooled_Pixels& out,
                    std::vector<HT_RGB32>& row, Png_Failure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure.decode_error, sizeof failure.decode_error, "out of memory");
        return Rows_Read::failed;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::failed;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (too_large(width, height, max_dimension, failure)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::failed;
    }
    if (std::uint64_t{width} * height <= held_pixels || !rows_as_simplified(png, info)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::not_spooled;
    }
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // no effect on RGBA rows
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * sizeof(HT_RGB32)) png_error(png, "unexpected PNG row layout");
    try {
        row.resize(width);
        out.rows = std::make_shared<HT_Picture_Spool>(static_cast<std::int32_t>(width));
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
        if (!out.rows->append_row(row.data())) png_error(png, "the decoded rows cannot be stored");
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return Rows_Read::spooled;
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

std::optional<Spooled_Pixels> png_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    check_chunk_lengths(file);
    Spooled_Pixels out;
    std::vector<HT_RGB32> row;
    Png_Failure failure;
    switch (read_rows(file, max_dimension, held_pixels, out, row, failure)) {
        case Rows_Read::spooled:
            return out;
        case Rows_Read::not_spooled:
            std::rewind(file);
            return std::nullopt;
        case Rows_Read::failed:
            break;
    }
    throw Image_Error(failure.refusal.empty() ? std::string("PNG: ") + failure.decode_error : failure.refusal);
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
