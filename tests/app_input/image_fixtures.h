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

// JPEG files through libjpeg at quality 100: gray (one byte a pixel) or colour (r, g, b bytes).
void write_gray_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& levels);
void write_rgb_jpeg(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);

void write_bytes(const std::filesystem::path& file, const std::string& bytes);
std::string read_bytes(const std::filesystem::path& file);

}  // namespace trv8::input::testing
