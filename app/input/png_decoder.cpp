// PNG through libpng: the simplified API for colours, its row API with the same transformations
// for large pictures spooled row by row (plain RGB and RGBA rows through png_image_data.h) and
// for interlaced 16-bit files, which the simplified API gets wrong; the full API where the
// palette indices themselves are wanted (the simplified API may rebuild the palette).
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image_decoders.h"
#include "index_row_store.h"
#include "png_image_data.h"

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

// Whether row `y` takes pixels in interlace pass `pass` (0 to 6) of an image `width` pixels
// wide: the rows libpng's png_read_row writes in that pass, and leaves alone in the others.
bool row_in_pass(png_uint_32 y, int pass, png_uint_32 width) {
    return PNG_ROW_IN_INTERLACE_PASS(y, pass) && PNG_PASS_COLS(width, pass) > 0;
}

// The decode proper, its rows into `store` as they come. A libpng error longjmps back into this
// frame, so it holds no objects with destructors; everything it fills belongs to the caller.
// False: see `failure`.
bool read_indices(std::FILE* file, int max_dimension, std::uint64_t held_pixels, Index_Pixels& out,
                  std::optional<Index_Row_Store>& store, std::vector<std::uint8_t>& row, Png_Failure& failure) {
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
        store.emplace(width, height, held_pixels);
        row.resize(width);
        if (color_type == PNG_COLOR_TYPE_PALETTE) read_palette(png, info, out.palette);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    // The first pass stores every row as it goes, zeros where it leaves a row alone; the passes
    // of an interlaced file after it add pixels to rows stored already.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            const bool rewritten = pass > 0 && row_in_pass(y, pass, width);
            if (pass == 0) std::memset(row.data(), 0, width);
            else if (rewritten && !store->read_row(y, row.data())) png_error(png, "the decoded rows cannot be stored");
            png_read_row(png, row.data(), nullptr);
            if (pass == 0 ? !store->append_row(row.data()) : rewritten && !store->write_row(y, row.data()))
                png_error(png, "the decoded rows cannot be stored");
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// Whether the file's rows are plain 8-bit RGB or RGBA, whole (not interlaced), with nothing
// the simplified API would convert (a gamma other than sRGB's, a colour profile, a transparent
// colour): rows png_image_data.h reads as they are. Out of line, like `refused`.
[[gnu::noinline]] bool plain_rows(png_structp png, png_infop info) {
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

// The transformations png_image_finish_read makes for PNG_FORMAT_BGRA (libpng's pngread.c,
// png_image_read_direct, for 8-bit output with alpha and no background), set on the row
// reader, which then gives the same rows one at a time: every kind of file expanded to 8-bit
// RGBA in the sRGB encoding, alpha not premultiplied.
void set_simplified_bgra(png_structp png, png_infop info) {
    const int color_type = png_get_color_type(png, info);
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    int transparent = 0;
    png_get_tRNS(png, info, nullptr, &transparent, nullptr);
    const bool alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0 || transparent > 0;
    png_set_expand(png);
    if ((color_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, sixteen ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (sixteen) png_set_scale_16(png);
    if (!alpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_bgr(png);
}

enum class Rows_Read { spooled, not_spooled, plain, failed };

// Where the image data of a file left to png_image_data.h starts, and its rows.
struct Plain_Data {
    long chunk = 0;
    Png_Layout layout;
};

// Decodes a file of more than `held_pixels` pixels row by row into a spool, as
// png_rgba_pixels would decode it whole; a plain file (plain_rows) is left to
// png_image_data.h. Like read_indices, this frame holds no objects with destructors: the
// spool and the row belong to the caller.
Rows_Read read_rows(std::FILE* file, int max_dimension, std::uint64_t held_pixels, Spooled_Pixels& out,
                    std::vector<HT_RGB32>& row, Plain_Data& plain, Png_Failure& failure) {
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
    png_set_benign_errors(png, 1);  // as the simplified API reads
    png_read_info(png, info);  // leaves the file just past the first IDAT chunk's length and name
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (too_large(width, height, max_dimension, failure)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::failed;
    }
    if (std::uint64_t{width} * height <= held_pixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::not_spooled;
    }
    const long data = std::ftell(file) - 8;  // the first IDAT chunk
    if (plain_rows(png, info) && data > 0 && png_image_data_is_plain(file, data)) {
        plain.chunk = data;
        plain.layout = {width, height, png_get_channels(png, info)};
        png_destroy_read_struct(&png, &info, nullptr);
        return Rows_Read::plain;
    }
    set_simplified_bgra(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * sizeof(HT_RGB32)) png_error(png, "unexpected PNG row layout");
    try {
        row.resize(width);
        out.rows = std::make_shared<HT_Picture_Spool>(static_cast<std::int32_t>(width));
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    // The passes of an interlaced file each add pixels to rows the earlier ones began, so the
    // rows are all there from the start and rewritten a pass at a time.
    if (passes > 1 && !out.rows->extend_to(static_cast<std::int32_t>(height)))
        png_error(png, "the decoded rows cannot be stored");
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            const auto at = static_cast<std::int32_t>(y);
            const bool written = passes == 1 || row_in_pass(y, pass, width);
            if (passes > 1 && written && !out.rows->read_row(at, row.data()))
                png_error(png, "the decoded rows cannot be stored");
            png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
            if (!written) continue;
            if (passes > 1 ? !out.rows->write_row(at, row.data()) : !out.rows->append_row(row.data()))
                png_error(png, "the decoded rows cannot be stored");
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return Rows_Read::spooled;
}

// libpng sizes a chunk's buffer by the length the chunk claims before it reads the chunk, so a
// few bytes claiming a text of gigabytes would take that much memory. In a whole file no chunk
// runs past the end; a file whose chunks do is refused before libpng reads them. The chunk heads
// are read with pread: a photo has tens of thousands of IDAT chunks, and seeking the stream to
// each would refill its buffer every time.
class Chunk_Heads {
public:
    explicit Chunk_Heads(std::FILE* file) : m_fd(::fileno(file)) {
        if (std::fseek(file, 0, SEEK_END) != 0) return;  // not a seekable file: libpng alone decides
        m_size = std::ftell(file);
        std::rewind(file);
    }

    // Checks the heads from the chunk at `at` to IEND, or with `until_image_data` to the first
    // IDAT chunk, and gives where it stopped.
    long check(long at, bool until_image_data) const {
        unsigned char head[8];
        while (m_size >= 0 && at + 8 <= m_size && ::pread(m_fd, head, 8, static_cast<off_t>(at)) == 8) {
            const long length = long(head[0]) << 24 | long(head[1]) << 16 | long(head[2]) << 8 | long(head[3]);
            if (until_image_data && std::memcmp(head + 4, "IDAT", 4) == 0) break;
            if (length > m_size - at - 12) throw Image_Error("PNG: a chunk is longer than the rest of the file");
            if (std::memcmp(head + 4, "IEND", 4) == 0) break;
            at += 12 + length;
        }
        return at;
    }

    static constexpr long first = 8;  // past the signature

private:
    int m_fd;
    long m_size = -1;
};

void check_chunk_lengths(std::FILE* file) { Chunk_Heads(file).check(Chunk_Heads::first, false); }

// Whether the file (at its start, its chunks checked) is an interlaced 16-bit one, by its header.
// libpng's whole-image API gives such a file's rows that are filled in several passes otherwise
// than the same image stored without interlace; its row reader gives them right.
bool interlaced_16_bit(std::FILE* file) {
    unsigned char head[29];
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::rewind(file);
    return read && std::memcmp(head + 12, "IHDR", 4) == 0 && head[24] == 16 && head[28] == PNG_INTERLACE_ADAM7;
}

std::string png_message(const png_image& image) {
    return std::string("PNG: ") + (image.message[0] ? image.message : "corrupt data");
}

}  // namespace

Rgba_Pixels png_rgba_pixels(std::FILE* file, int max_dimension) {
    check_chunk_lengths(file);
    if (interlaced_16_bit(file)) return held_rows(*png_spooled_pixels(file, max_dimension, 0));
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

// The chunks from the first IDAT on are checked after the rows are read: libpng reads only the
// image data from there, in pieces of its own size, and a photo's tens of thousands of IDAT
// heads are then walked by the reader of the rows itself rather than before it. A chunk longer
// than the rest of the file is still the reason given, whatever else failed.
std::optional<Spooled_Pixels> png_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    const Chunk_Heads heads(file);
    const long image_data = heads.check(Chunk_Heads::first, true);
    Spooled_Pixels out;
    std::vector<HT_RGB32> row;
    Plain_Data plain;
    Png_Failure failure;
    Rows_Read read;
    long unchecked = image_data;
    try {
        read = read_rows(file, max_dimension, held_pixels, out, row, plain, failure);
        if (read == Rows_Read::plain) {
            out.rows = std::make_shared<HT_Picture_Spool>(static_cast<std::int32_t>(plain.layout.width));
            unchecked = read_png_image_data(file, plain.chunk, plain.layout, *out.rows);
            out.width = static_cast<int>(plain.layout.width);
            out.height = static_cast<int>(plain.layout.height);
        }
    } catch (...) {
        heads.check(image_data, false);
        throw;
    }
    heads.check(unchecked, false);
    switch (read) {
        case Rows_Read::spooled:
        case Rows_Read::plain:
            return out;
        case Rows_Read::not_spooled:
            std::rewind(file);
            return std::nullopt;
        case Rows_Read::failed:
            break;
    }
    throw Image_Error(failure.refusal.empty() ? std::string("PNG: ") + failure.decode_error : failure.refusal);
}

Index_Pixels png_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    check_chunk_lengths(file);
    Index_Pixels out;
    std::optional<Index_Row_Store> store;
    std::vector<std::uint8_t> row;
    Png_Failure failure;
    if (!read_indices(file, max_dimension, held_pixels, out, store, row, failure))
        throw Image_Error(failure.refusal.empty() ? std::string("PNG: ") + failure.decode_error : failure.refusal);
    if (!store->take_values(out.values)) throw Image_Error("the decoded rows cannot be read back from the temporary file");
    return out;
}

}  // namespace trv8::input
