#pragma once
// Image files the tests write themselves, in a folder of their own.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trv8::input::testing {

// A fresh folder removed with the object.
class Temp_Folder {
public:
    Temp_Folder();
    ~Temp_Folder();
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

struct Rgb {
    std::uint8_t r, g, b;
};

// PNG files through libpng: an 8-bit palette image of `indices`, an 8-bit gray image and an
// RGBA image (pixels as r, g, b, a bytes).
void write_palette_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::vector<Rgb>& palette);
void write_gray_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& levels);
void write_rgba_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

// A PNG through libpng's row API: rows of `bytes` in the colour type's layout (8 bits a
// sample), interlaced or not, with a gAMA chunk of `gamma` (libpng's fixed point) unless 0.
void write_png_rows(const std::filesystem::path& file, int width, int height, int color_type,
                    const std::vector<std::uint8_t>& bytes, bool interlaced = false, int gamma = 0);

// A PNG of any kind through libpng's row API, for the decoders' every path. `bytes` are the
// rows as the colour type and bit depth lay them out (16-bit samples most significant byte
// first); when empty, rows of made-up samples valid for the kind are written.
struct Png_Kind {
    int width = 7, height = 5;
    int color_type = 2;  // PNG_COLOR_TYPE_RGB
    int bit_depth = 8;
    bool interlaced = false;
    int gamma = 0;       // a gAMA chunk, in libpng's fixed point, unless 0
    bool srgb = false;   // an sRGB chunk
    bool transparent_color = false;  // a tRNS chunk: one gray or RGB colour, or palette alphas
    int filter = -1;     // one PNG filter type (0 to 4) for every row, else libpng's choice
    int window_bits = 15;
    std::size_t idat_bytes = 0;  // the most bytes an IDAT chunk holds, unless 0
    std::vector<std::uint8_t> bytes;
};
void write_png_kind(const std::filesystem::path& file, const Png_Kind& kind);

// A PNG put together by hand from its rows as they are compressed: each row its filter type
// byte and then its bytes, 8-bit RGB, in IDAT chunks of at most `idat_bytes`. For files libpng
// would not write (a filter PNG does not have, too few rows).
std::string png_from_scanlines(int width, int height, const std::string& scanlines, std::size_t idat_bytes);

// JPEG files through libjpeg at quality 100: gray (one byte a pixel) or colour (r, g, b bytes).
void write_gray_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& levels);
void write_rgb_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);

void write_bytes(const std::filesystem::path& file, const std::string& bytes);
std::string read_bytes(const std::filesystem::path& file);

}  // namespace trv8::input::testing
