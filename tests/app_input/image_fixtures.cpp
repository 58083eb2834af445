/*
 * Writes small PNG and JPEG files from pixel bytes held in memory and gives each test a scratch
 * folder for them. The palette, gray and RGBA writers fill in a png_image and end in write_png,
 * while write_png_rows uses libpng's row interface for what that simple interface does not offer,
 * interlacing and a chosen gamma. Both JPEG writers end in write_jpeg. Pixel rows are packed from
 * the top without padding, and the buffers must cover width times height pixels, since no writer
 * checks their length.
 */
#include "image_fixtures.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>

namespace trv8::input::testing {

namespace {

// The caller sets size, format and palette length; the version is set here because libpng refuses
// a png_image without it. The second 0 is the row stride, which tells libpng that the rows are
// packed. On failure libpng leaves its reason in image.message.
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
    // The error handler must be in place before jpeg_create_compress, which can itself report an
    // error through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set before, and the quality comes after
    // because this call would reset it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(samples.data()) + std::size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing writes out the data libjpeg still buffers, so it has to come before fclose.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

}  // namespace

// The process id keeps test programs running side by side apart, and the serial keeps the folders
// of one process apart: the second folder of process 4711 ends in 4711_2. A folder left by an
// earlier process with the same id is emptied first.
Temp_Folder::Temp_Folder() {
    static int serial = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("trv8_input_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

Temp_Folder::~Temp_Folder() {
    // A destructor must not throw, so the overload that reports through an error code is used and
    // its result dropped.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void write_palette_png(const std::filesystem::path& file, int width, int height,
                       const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette) {
    png_image image{};
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Each index byte must be below this count, and an 8-bit palette holds at most 256 colours.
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

void write_png_rows(const std::filesystem::path& file, int width, int height, int color_type,
                    const std::vector<std::uint8_t>& bytes, bool interlaced, int gamma) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // png_create_info_struct returns null for a null png, so testing info below covers both, and
    // png_jmpbuf is reached only with a valid png.
    png_infop info = png_create_info_struct(png);
    if (!out || !info || setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG not written");
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The gamma is scaled by 100000, so 45455 stands for 1/2.2. It must be set before
    // png_write_info, which writes the chunk.
    if (gamma) png_set_gAMA_fixed(png, info, gamma);
    png_write_info(png, info);
    // libpng derives the row length from the header: 3 pixels of 8-bit RGB take 9 bytes.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(bytes.data()) + std::size_t(y) * row_bytes);
    // png_write_image makes the passes of an interlaced file itself, so the same row list serves
    // both layouts.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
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

// Binary mode keeps the bytes as they are on disk; a file that cannot be opened gives an empty
// string.
std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace trv8::input::testing
