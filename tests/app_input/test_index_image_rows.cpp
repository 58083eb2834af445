// Index images' values decoded row by row: the values and refusals of the whole decode, and a
// header claiming more pixels than the file holds costs no memory for them.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <tuple>
#include <variant>

#include "image_file.h"
#include "image_fixtures.h"
#include "input/drawing.h"

namespace trv8::input {
namespace {

using testing::Temp_Folder;

constexpr int max_dimension = 20000;
constexpr std::uint64_t hold_all = UINT64_MAX;

// The file's index pixels, or the refusal's message.
std::variant<Index_Pixels, std::string> index_pixels(const std::filesystem::path& file, std::uint64_t held_pixels) {
    std::FILE* open = std::fopen(file.c_str(), "rb");
    if (!open) return std::string("cannot open");
    try {
        Index_Pixels pixels = read_index_pixels(open, max_dimension, held_pixels);
        std::fclose(open);
        return pixels;
    } catch (const Image_Error& error) {
        std::fclose(open);
        return std::string(error.what());
    }
}

// Decoded held whole and through the temporary file: the same values and palette.
void expect_the_whole_decode(const std::filesystem::path& file) {
    const auto held = index_pixels(file, hold_all), stored = index_pixels(file, 0);
    ASSERT_TRUE(std::holds_alternative<Index_Pixels>(held)) << std::get<std::string>(held);
    ASSERT_TRUE(std::holds_alternative<Index_Pixels>(stored)) << std::get<std::string>(stored);
    const auto& h = std::get<Index_Pixels>(held);
    const auto& s = std::get<Index_Pixels>(stored);
    EXPECT_EQ(h.width, s.width);
    EXPECT_EQ(h.height, s.height);
    EXPECT_EQ(std::size_t(h.width) * std::size_t(h.height), h.values.size());
    if (h.values.size() > 16) {  // large enough for made-up samples that are not all zero
        EXPECT_NE(h.values, std::vector<std::uint8_t>(h.values.size(), 0));
    }
    EXPECT_EQ(h.values, s.values);
    EXPECT_EQ(h.palette, s.palette);
}

// Refused held whole and through the temporary file: the same message.
void expect_the_whole_refusal(const std::filesystem::path& file) {
    const auto held = index_pixels(file, hold_all), stored = index_pixels(file, 0);
    ASSERT_TRUE(std::holds_alternative<std::string>(held));
    ASSERT_TRUE(std::holds_alternative<std::string>(stored));
    EXPECT_EQ(std::get<std::string>(held), std::get<std::string>(stored));
}

void put_big_endian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (24 - 8 * i));
}

// A PNG whose header claims `height` rows, its CRC made right, keeping the file's image data.
std::string png_claiming_height(std::string png, std::uint32_t height) {
    put_big_endian(png, 20, height);  // IHDR's height, after the signature, length, name and width
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    put_big_endian(png, 29, crc);
    return png;
}

// A JPEG whose frame header claims `height` rows.
std::string jpeg_claiming_height(std::string jpeg, std::uint16_t height) {
    const std::size_t frame = jpeg.find("\xFF\xC0", 2);
    EXPECT_NE(std::string::npos, frame);
    jpeg[frame + 5] = char(height >> 8), jpeg[frame + 6] = char(height & 0xFF);
    return jpeg;
}

testing::Png_Kind png_kind(int color_type, int bit_depth) {
    testing::Png_Kind k;
    k.width = 37, k.height = 23, k.color_type = color_type, k.bit_depth = bit_depth;
    return k;
}

class Index_Image_Rows : public ::testing::Test {
protected:
    Temp_Folder folder;
};

TEST_F(Index_Image_Rows, EveryKindHasTheValuesOfTheWholeDecode) {
    std::vector<std::pair<std::string, testing::Png_Kind>> cases;
    for (bool interlaced : {false, true})
        for (bool transparent : {false, true}) {
            const std::string name = std::string(interlaced ? "interlaced " : "") + (transparent ? "tRNS " : "");
            auto add = [&](const std::string& kind, testing::Png_Kind k) {
                k.interlaced = interlaced, k.transparent_color = transparent;
                cases.emplace_back(name + kind + " " + std::to_string(k.bit_depth), k);
            };
            for (int depth : {1, 2, 4, 8}) add("palette", png_kind(PNG_COLOR_TYPE_PALETTE, depth));
            for (int depth : {1, 2, 4, 8, 16}) add("gray", png_kind(PNG_COLOR_TYPE_GRAY, depth));
            if (transparent) continue;  // tRNS has no place in images with alpha
            for (int depth : {8, 16}) add("gray alpha", png_kind(PNG_COLOR_TYPE_GRAY_ALPHA, depth));
        }
    // Interlaced pictures narrower and shorter than the interlace's blocks, where passes are empty.
    for (int w : {1, 2, 3, 5, 8, 9})
        for (int h : {1, 2, 3, 5, 8, 9}) {
            testing::Png_Kind k = png_kind(PNG_COLOR_TYPE_GRAY, 4);
            k.width = w, k.height = h, k.interlaced = true;
            cases.emplace_back("interlaced small " + std::to_string(w) + " x " + std::to_string(h), k);
        }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const auto file = folder / ("kind" + std::to_string(i) + ".png");
        testing::write_png_kind(file, cases[i].second);
        expect_the_whole_decode(file);
    }
    const int w = 37, h = 23;
    std::vector<std::uint8_t> levels(std::size_t(w) * h);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    testing::write_gray_jpeg(folder / "gray.jpg", w, h, levels);
    SCOPED_TRACE("gray jpeg");
    expect_the_whole_decode(folder / "gray.jpg");
}

TEST_F(Index_Image_Rows, DamagedAndShortFilesAreRefusedAsInTheWholeDecode) {
    testing::Png_Kind palette = png_kind(PNG_COLOR_TYPE_PALETTE, 8), gray = png_kind(PNG_COLOR_TYPE_GRAY, 16);
    palette.width = gray.width = 200, palette.height = gray.height = 150;
    testing::Png_Kind interlaced = gray;
    interlaced.interlaced = true;
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& [name, kind] : {std::pair{"palette", palette}, {"gray 16", gray}, {"interlaced", interlaced}}) {
        testing::write_png_kind(folder / "whole.png", kind);
        const std::string png = testing::read_bytes(folder / "whole.png");
        cases.emplace_back(std::string(name) + " cut short", png.substr(0, png.size() / 2));
        std::string flipped = png;
        flipped[png.size() / 2] ^= 0x10;  // inside the image data: its CRC no longer holds
        cases.emplace_back(std::string(name) + " flipped", flipped);
        cases.emplace_back(std::string(name) + " claiming more rows", png_claiming_height(png, 1000));
    }
    std::vector<std::uint8_t> levels(100 * 80);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    testing::write_gray_jpeg(folder / "whole.jpg", 100, 80, levels);
    const std::string jpeg = testing::read_bytes(folder / "whole.jpg");
    cases.emplace_back("jpeg cut short", jpeg.substr(0, jpeg.size() / 2));
    cases.emplace_back("jpeg claiming more rows", jpeg_claiming_height(jpeg, 1000));
    testing::write_rgb_jpeg(folder / "rgb.jpg", 10, 8, std::vector<std::uint8_t>(240, 99));
    cases.emplace_back("colour jpeg", testing::read_bytes(folder / "rgb.jpg"));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        testing::write_bytes(folder / "bad", bytes);
        expect_the_whole_refusal(folder / "bad");
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// The address space in use now, in bytes.
std::uint64_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Decodes the file in a child allowed 192 MiB more address space than it uses: its exit code
// is 0 when the file is refused, 2 when memory ran out, 3 when the file was accepted.
int child_decode_under_small_address_space(const std::filesystem::path& file) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const std::uint64_t allowed = address_space_in_use() + (std::uint64_t{192} << 20);
        const rlimit limit{allowed, allowed};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(4);
        std::FILE* open = std::fopen(file.c_str(), "rb");
        if (!open) ::_exit(5);
        int code = 3;
        try {
            read_index_pixels(open, max_dimension, Drawing_Limits{}.held_image_pixels);
        } catch (const Image_Error&) {
            code = 0;
        } catch (const std::bad_alloc&) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// 19000 x 19000 pixels claimed by a file of a few kilobytes: were the values' buffer taken from
// the header, 361 MB would be asked for before the data is found missing.
TEST_F(Index_Image_Rows, AHeaderClaimingMorePixelsThanTheFileHoldsCostsNoMemoryForThem) {
    if (address_sanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit a small address space";
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& [name, color_type, depth, interlaced] :
         {std::tuple{"palette", PNG_COLOR_TYPE_PALETTE, 8, false}, {"gray 16", PNG_COLOR_TYPE_GRAY, 16, false},
          {"interlaced gray 2", PNG_COLOR_TYPE_GRAY, 2, true}}) {
        testing::Png_Kind kind = png_kind(color_type, depth);
        kind.width = 19000, kind.height = 9, kind.interlaced = interlaced;
        testing::write_png_kind(folder / "few.png", kind);
        cases.emplace_back(name, png_claiming_height(testing::read_bytes(folder / "few.png"), 19000));
    }
    testing::write_gray_jpeg(folder / "few.jpg", 19000, 16, std::vector<std::uint8_t>(19000 * 16, 128));
    cases.emplace_back("gray jpeg", jpeg_claiming_height(testing::read_bytes(folder / "few.jpg"), 19000));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ASSERT_LT(bytes.size(), 100'000u);
        testing::write_bytes(folder / "lying", bytes);
        EXPECT_EQ(0, child_decode_under_small_address_space(folder / "lying"));
    }
}

}  // namespace
}  // namespace trv8::input
