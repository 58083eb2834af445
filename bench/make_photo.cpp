// Writes a synthetic photo of any size as PNG (RGB, 8 bits) or JPEG (quality 90), row by row so
// that sheet-sized photos take no memory: smooth shading in every component, fine texture and
// noise, so that nearly every pixel differs from its neighbours as in a real photo.
//   make_photo png|jpeg WIDTH HEIGHT FILE
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "photo_row.h"

namespace {

using bench_photo::photo_row;

int write_png(int width, int height, std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) return 1;
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(3 * std::size_t(width));
    for (int y = 0; y < height; ++y) {
        photo_row(row, width, height, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

int write_jpeg(int width, int height, std::FILE* file) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set a quality, so
    // ours comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(3 * std::size_t(width));
    for (int y = 0; y < height; ++y) {
        photo_row(row, width, height, y);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_photo png|jpeg WIDTH HEIGHT FILE\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    std::FILE* file = std::fopen(argv[4], "wb");
    if (!file || width <= 0 || height <= 0) return 2;
    const int failed = std::strcmp(argv[1], "png") == 0 ? write_png(width, height, file) : write_jpeg(width, height, file);
    // Buffered bytes may reach the disk only at the close, so a failure there also makes the exit
    // status 1.
    return std::fclose(file) != 0 || failed;
}
