/*
 * Picks the PNG or JPEG decoder for an open file by its first bytes and hands the limits on to it.
 * The format check rewinds the file, so the decoder finds it at its start. Reading colours with a
 * held_pixels limit tries the spool first and copies its rows into memory, or decodes directly
 * when the spool reader returns nothing.
 */
#include "image_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image_decoders.h"

namespace trv8::input {

namespace {

enum class Image_Format { png, jpeg };

// The format by the file's signature, not its name; the file is left at its start.
Image_Format format_of(std::FILE* file) {
    std::array<unsigned char, 8> head{};
    std::size_t n = std::fread(head.data(), 1, head.size(), file);
    // Tested before the rewind, which clears the stream's error flag. A short or empty file is no
    // error here: it fails the length tests below and is refused as neither format.
    if (std::ferror(file)) throw Image_Error(std::string("cannot be read: ") + std::strerror(errno));
    std::rewind(file);
    static constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == 8 && std::memcmp(head.data(), png_signature, 8) == 0) return Image_Format::png;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Image_Format::jpeg;
    throw Image_Error("not a PNG or JPEG file");
}

}  // namespace

std::string size_refusal(std::uint64_t width, std::uint64_t height, int max_dimension) {
    std::string limit = std::to_string(max_dimension);
    return std::to_string(width) + " x " + std::to_string(height) + " pixels; images larger than " + limit + " x " +
           limit + " pixels are refused";
}

Rgba_Pixels read_rgba_pixels(std::FILE* file, int max_dimension) {
    if (format_of(file) == Image_Format::png) return png_rgba_pixels(file, max_dimension);
    return jpeg_rgba_pixels(file, max_dimension);
}

std::optional<Spooled_Pixels> read_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    if (format_of(file) == Image_Format::png) return png_spooled_pixels(file, max_dimension, held_pixels);
    return jpeg_spooled_pixels(file, max_dimension, held_pixels);
}

Rgba_Pixels held_rows(const Spooled_Pixels& pixels) {
    Rgba_Pixels out;
    out.width = pixels.width, out.height = pixels.height;
    // Widened before multiplying: 50,000 x 50,000 pixels is 2,500,000,000, too many for a 32-bit
    // int. Row y starts at width * y.
    const auto width = static_cast<std::size_t>(out.width);
    out.pixels.resize(width * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        if (!pixels.rows->read_row(y, out.pixels.data() + width * static_cast<std::size_t>(y)))
            throw Image_Error("the decoded rows cannot be read back from the temporary file");
    return out;
}

Rgba_Pixels read_rgba_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    std::optional<Spooled_Pixels> spooled = read_spooled_pixels(file, max_dimension, held_pixels);
    // The direct read checks the format again from the file's current position, so it relies on
    // the spool reader leaving a declined file at its start.
    return spooled ? held_rows(*spooled) : read_rgba_pixels(file, max_dimension);
}

Index_Pixels read_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    if (format_of(file) == Image_Format::png) return png_index_pixels(file, max_dimension, held_pixels);
    return jpeg_index_pixels(file, max_dimension, held_pixels);
}

}  // namespace trv8::input
