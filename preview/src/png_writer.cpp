#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <string>
#include <vector>

namespace trv8::preview {

struct PngWriter::Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
};

namespace {

void write_bytes(png_structp png, png_bytep bytes, png_size_t count)
{
    auto* file = static_cast<AtomicFile*>(png_get_io_ptr(png));
    // A failed write is kept by the file and reported, with its reason, when it is committed.
    if (!file->write(bytes, count)) png_error(png, "write failed");
}

void flush_nothing(png_structp) {}

void record_error(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump, so every call is made from a frame of its own that
// holds nothing to unwind.
bool start(png_structp png, png_infop info, int width, int height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    return true;
}

bool write_row(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, row);
    return true;
}

bool end(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return true;
}

}  // namespace

PngWriter::PngWriter(const std::filesystem::path& destination, int width, int height)
    : destination_(destination), file_(destination), png_(std::make_unique<Png>()), width_(width)
{
    png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_->error, record_error, ignore_warning);
    if (png_->png) png_->info = png_create_info_struct(png_->png);
    if (!png_->info) throw std::runtime_error(destination_.string() + ": cannot be written: out of memory");
    png_set_write_fn(png_->png, &file_, write_bytes, flush_nothing);
    if (!start(png_->png, png_->info, width, height)) fail();
}

PngWriter::~PngWriter()
{
    if (png_->png) png_destroy_write_struct(&png_->png, png_->info ? &png_->info : nullptr);
}

void PngWriter::fail()
{
    // A failed write says why; libpng's own errors say it here.
    file_.throw_if_failed();
    throw std::runtime_error(destination_.string() + ": cannot be written: " + png_->error);
}

void PngWriter::write_rows(cairo_surface_t* surface, int rows)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<png_byte> row(static_cast<std::size_t>(width_) * 3);
    for (int y = 0; y < rows; ++y) {
        // RGB24 keeps each pixel as one native-endian 32-bit word 0x00RRGGBB.
        const auto* words = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            row[3 * x] = static_cast<png_byte>(words[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(words[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(words[x]);
        }
        if (!write_row(png_->png, row.data())) fail();
    }
}

void PngWriter::finish()
{
    if (!end(png_->png, png_->info)) fail();
    file_.commit();
}

}  // namespace trv8::preview
