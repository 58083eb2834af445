/*
 * Makes image files for tests and gives them a scratch folder to live in. Palette, gray and RGBA
 * PNGs go through libpng's simplified writer, where a shared helper turns a failure into an
 * exception. PNGs that need a chosen colour type, interlacing, gamma, filter or chunk size use the
 * full libpng interface, and one builder assembles the PNG bytes itself around a zlib stream.
 * JPEGs share a single libjpeg writer. Pixel data comes in as tightly packed rows, top row first.
 */
#include "image_fixtures.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>

namespace trv8::input::testing {

namespace {

// The caller fills in size, format and colormap entry count; libpng refuses the struct unless the
// version is set as well. The 0 before the colormap is the row stride, which makes libpng take the
// rows as packed without padding.
void write_png(const std::filesystem::path& file, png_image& image, const void* pixels, const void* colormap) {
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels, 0, colormap))
        throw std::runtime_error(std::string("test PNG not written: ") + image.message);
}

void write_jpeg(const std::filesystem::path& file, int width, int height, int components, J_COLOR_SPACE space,
                const std::vector<std::uint8_t>& samples) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("test JPEG not written");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantization tables, so the quality has to follow them.
    jpeg_set_defaults(&info);
    // Quality 100 keeps level errors small, but RGB input still gets libjpeg's default halved
    // chroma resolution, so sharp colour edges blur.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(samples.data()) + std::size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

}  // namespace

// The process id keeps parallel test processes apart and the serial keeps folders within one
// process apart. Removing the path first clears what an earlier process with the same id may have
// left.
Temp_Folder::Temp_Folder() {
    static int serial = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("trv8_input_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

Temp_Folder::~Temp_Folder() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// Takes one index byte per pixel, whatever the palette size. The palette is handed over as raw
// memory, so Rgb must be three packed bytes in red, green, blue order.
void write_palette_png(const std::filesystem::path& file, int width, int height,
                       const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    write_png(file, image, indices.data(), palette.data());
}

void write_gray_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& levels) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    write_png(file, image, levels.data(), nullptr);
}

void write_rgba_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    write_png(file, image, rgba.data(), nullptr);
}

// Writes 8-bit samples of the given colour type. No palette is set, so the palette type cannot be
// used here. Gamma is in units of 1/100000, so 45455 means 1/2.2, and 0 leaves the gAMA chunk out.
void write_png_rows(const std::filesystem::path& file, int width, int height, int color_type,
                    const std::vector<std::uint8_t>& bytes, bool interlaced, int gamma) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in a later call jumps back here with a non-zero setjmp result and becomes
    // this exception.
    if (!out || !info || setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG not written");
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (gamma) png_set_gAMA_fixed(png, info, gamma);
    png_write_info(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(bytes.data()) + std::size_t(y) * row_bytes);
    // Needs all row pointers at once, because for an interlaced file it goes over the image seven
    // times.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

namespace {

// Samples that change from pixel to pixel and row to row, valid for the kind (palette indices
// below the palette's size).
std::vector<std::uint8_t> made_up_rows(const Png_Kind& kind, std::size_t row_bytes) {
    std::vector<std::uint8_t> bytes(row_bytes * std::size_t(kind.height));
    const bool palette = kind.color_type == PNG_COLOR_TYPE_PALETTE;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Depends on the index alone, so each run gives the same bytes: i = 1 gives 138 + 0 + 1 =
        // 139. Larger sums wrap at 256.
        std::uint8_t v = static_cast<std::uint8_t>(i * 7919 % 251 + i / 97 + (i * i) % 13);
        // Below 8 bits the palette has an entry for every possible index, so only 8-bit values
        // need folding: 250 becomes 50.
        if (palette && kind.bit_depth == 8) v = static_cast<std::uint8_t>(v % 200);  // a palette of 200
        bytes[i] = v;
    }
    return bytes;
}

}  // namespace

void write_png_kind(const std::filesystem::path& file, const Png_Kind& kind) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!out || !info || setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG not written");
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(kind.width), static_cast<png_uint_32>(kind.height),
                 kind.bit_depth, kind.color_type, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const bool palette = kind.color_type == PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    if (palette) {
        const int entries = kind.bit_depth == 8 ? 200 : 1 << kind.bit_depth;
        for (int i = 0; i < entries; ++i)
            colors.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 5)});
        png_set_PLTE(png, info, colors.data(), entries);
        // Half as many alphas as colours: 200 colours get 100, for indices 0 to 99, and the
        // remaining entries count as opaque.
        for (int i = 0; i < entries; i += 2) alphas.push_back(static_cast<png_byte>(i * 29));
    }
    if (kind.transparent_color) {
        png_color_16 color{};
        // The key colour scales with the depth: at 8 bits top is 255, giving gray 85 and RGB 51,
        // 36, 127; at 1 bit gray is 0, so black is the transparent level.
        const int top = (1 << kind.bit_depth) - 1;
        color.gray = static_cast<png_uint_16>(top / 3);
        color.red = static_cast<png_uint_16>(top / 5), color.green = static_cast<png_uint_16>(top / 7);
        color.blue = static_cast<png_uint_16>(top / 2);
        png_set_tRNS(png, info, palette ? alphas.data() : nullptr, palette ? int(alphas.size()) : 1,
                     palette ? nullptr : &color);
    }
    if (kind.gamma) png_set_gAMA_fixed(png, info, kind.gamma);
    if (kind.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // PNG filter numbers 0 to 4 map to libpng's consecutive mask bits, so 4 selects Paeth alone. A
    // negative value leaves the choice to libpng.
    if (kind.filter >= 0) png_set_filter(png, 0, PNG_FILTER_NONE << kind.filter);
    png_set_compression_window_bits(png, kind.window_bits);
    // The buffer size is also the largest IDAT payload, so a small value splits the image data
    // over many chunks.
    if (kind.idat_bytes) png_set_compression_buffer_size(png, kind.idat_bytes);
    png_write_info(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<std::uint8_t> bytes = kind.bytes.empty() ? made_up_rows(kind, row_bytes) : kind.bytes;
    // Given bytes must match libpng's packed row size, or the row pointers below would run past
    // them. Ten pixels at 4 bits take 5 bytes a row.
    if (bytes.size() != row_bytes * std::size_t(kind.height)) throw std::runtime_error("test PNG rows of the wrong size");
    std::vector<png_bytep> rows;
    for (int y = 0; y < kind.height; ++y) rows.push_back(bytes.data() + std::size_t(y) * row_bytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Each scanline must start with its filter byte, followed by 3 bytes per pixel, as the header
// declares 8-bit RGB. The data is compressed as given, so the caller decides each row's filter.
// idat_bytes must be at least 1, since the loop over the compressed data advances by it.
std::string png_from_scanlines(int width, int height, const std::string& scanlines, std::size_t idat_bytes) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const char* type, const std::string& data) {
        std::string body = type + data;
        // The CRC covers type and data but not the length, and the length counts the data alone:
        // IHDR has length 13 and a CRC over 17 bytes.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
    };
    std::string compressed(compressBound(static_cast<uLong>(scanlines.size())), '\0');
    uLongf size = static_cast<uLongf>(compressed.size());
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(scanlines.data()),
              static_cast<uLong>(scanlines.size()), 6);
    // compressBound gave the worst-case size; compress2 put the real one in size, and the unused
    // tail must not reach the IDAT chunks.
    compressed.resize(size);
    std::string file = "\x89PNG\r\n\x1a\n";
    file += chunk("IHDR", be32(std::uint32_t(width)) + be32(std::uint32_t(height)) + std::string{8, 2, 0, 0, 0});
    // The last piece may be shorter: 100 compressed bytes at 40 per chunk become 40, 40 and 20.
    for (std::size_t at = 0; at < compressed.size(); at += idat_bytes) file += chunk("IDAT", compressed.substr(at, idat_bytes));
    return file + chunk("IEND", "");
}

void write_gray_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& levels) {
    write_jpeg(file, width, height, 1, JCS_GRAYSCALE, levels);
}

void write_rgb_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb) {
    write_jpeg(file, width, height, 3, JCS_RGB, rgb);
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace trv8::input::testing
