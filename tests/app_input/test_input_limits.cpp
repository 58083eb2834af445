// Input too large to hold: documents nested or valued beyond the limits, image files whose
// headers declare huge pictures, and drawings whose images together hold too many pixels are
// refused with a message before the memory is taken.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "image_fixtures.h"
#include "input/configuration.h"
#include "input/drawing.h"

namespace trv8::input {
namespace {

using testing::Temp_Folder;

std::string drawing_error(const std::string& text, const std::filesystem::path& folder = {},
                          const Drawing_Limits& limits = {}) {
    try {
        load_drawing(text, "d.json", folder, limits);
    } catch (const Input_Error& error) {
        return error.what();
    }
    return "accepted";
}

std::string configuration_error(const std::string& text) {
    try {
        load_configuration(text, "c.json");
    } catch (const Input_Error& error) {
        return error.what();
    }
    return "accepted";
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(InputLimits, DocumentsNestedDeeperThan64AreRefusedWhereTheyGoTooDeep) {
    // The root object is the first level.
    EXPECT_TRUE(drawing_error(R"({"primitives": )" + nested(63) + "}").starts_with("d.json: primitives[0]: expected an object"));
    const std::string too_deep = drawing_error(R"({"primitives": )" + nested(64) + "}");
    EXPECT_TRUE(too_deep.starts_with("d.json: primitives[0][0][0]")) << too_deep;
    EXPECT_TRUE(too_deep.ends_with("[0]: lists and objects nested more than 64 deep")) << too_deep;
    // A million levels cost nothing before the refusal.
    EXPECT_TRUE(drawing_error(R"({"primitives": )" + nested(1'000'000) + "}").ends_with("nested more than 64 deep"));
    EXPECT_TRUE(configuration_error(R"({"custom": {"UserCode": )" + nested(70) + "}}")
                    .starts_with("c.json: custom.UserCode[0][0]"));
}

TEST(InputLimits, ADrawingWithMoreValuesThanItsLimitIsRefusedAtTheValueBeyond) {
    // The root, the list, the primitive, its type and its points: five values before the points,
    // then three a point.
    auto polyline = [](int points) {
        std::string list;
        for (int i = 0; i < points; ++i) list += (i ? ", " : "") + std::string("[1, 2]");
        return R"({"primitives": [{"type": "polyline", "points": [)" + list + "]}]}";
    };
    Drawing_Limits limits;
    limits.max_values = 98;
    EXPECT_EQ("accepted", drawing_error(polyline(31), {}, limits));
    EXPECT_EQ("d.json: primitives[0].points[31]: more than 98 values (numbers, texts, lists and objects), the most "
              "a file may hold",
              drawing_error(polyline(32), {}, limits));
}

// A PNG that declares `width` x `height` pixels and holds a few: an 8 x 8 gray image whose
// header is rewritten, its checksum made good again.
std::string png_declaring(std::uint32_t width, std::uint32_t height, const Temp_Folder& folder) {
    testing::write_gray_png(folder / "small.png", 8, 8, std::vector<std::uint8_t>(64, 100));
    std::string png = testing::read_bytes(folder / "small.png");
    const std::size_t ihdr = png.find("IHDR");
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 4 + static_cast<std::size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
        png[ihdr + 8 + static_cast<std::size_t>(i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + ihdr), 17);
    for (int i = 0; i < 4; ++i) png[ihdr + 17 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// A colour JPEG of 8 x 8 pixels whose frame header declares `width` x `height`.
std::string jpeg_declaring(std::uint16_t width, std::uint16_t height, const Temp_Folder& folder) {
    testing::write_rgb_jpeg(folder / "small.jpg", 8, 8, std::vector<std::uint8_t>(192, 100));
    std::string jpeg = testing::read_bytes(folder / "small.jpg");
    const std::size_t sof = jpeg.find("\xFF\xC0");
    jpeg[sof + 5] = static_cast<char>(height >> 8), jpeg[sof + 6] = static_cast<char>(height);
    jpeg[sof + 7] = static_cast<char>(width >> 8), jpeg[sof + 8] = static_cast<char>(width);
    return jpeg;
}

TEST(InputLimits, ImageFilesDeclaringHugePicturesAreRefusedFromTheirHeaders) {
    Temp_Folder folder;
    testing::write_bytes(folder / "huge.png", png_declaring(100000, 100000, folder));
    testing::write_bytes(folder / "wide.png", png_declaring(100000, 1, folder));
    testing::write_bytes(folder / "tall.png", png_declaring(1, 100000, folder));
    testing::write_bytes(folder / "huge.jpg", jpeg_declaring(65000, 65000, folder));
    const std::pair<const char*, const char*> files[] = {{"huge.png", "100000 x 100000"},
                                                         {"wide.png", "100000 x 1"},
                                                         {"tall.png", "1 x 100000"},
                                                         {"huge.jpg", "65000 x 65000"}};
    for (const char* type : {"shared_image", "index_image", "rgb_image", "bitonal_image"})
        for (auto [file, size] : files) {
            SCOPED_TRACE(std::string(type) + " " + file);
            EXPECT_EQ("d.json: primitives[0] (" + std::string(type) + "): " + (folder / file).string() + ": " + size +
                          " pixels; images larger than 20000 x 20000 pixels are refused",
                      drawing_error(std::string(R"({"primitives": [{"type": ")") + type + R"(", "file": ")" + file +
                                        R"(", "position": [0, 0]}]})",
                                    folder.path()));
        }
}

TEST(InputLimits, TheImagesOfADrawingHoldAtMostItsPixelLimitInAll) {
    Temp_Folder folder;
    testing::write_gray_png(folder / "g.png", 10, 10, std::vector<std::uint8_t>(100, 50));
    Drawing_Limits limits;
    limits.max_image_pixels = 1000;
    auto drawing = [](std::initializer_list<const char*> primitives) {
        std::string list;
        for (const char* p : primitives) list += (list.empty() ? "" : ", ") + std::string(p);
        return R"({"primitives": [)" + list + "]}";
    };
    // A row image keeps its destination, a shared image its file's pixels.
    const char* rows_400 = R"({"type": "rgb_image", "file": "g.png", "position": [0, 0], "size": [20, 20]})";
    const char* shared_100 = R"({"type": "shared_image", "file": "g.png", "position": [0, 0], "size": [20000, 20000]})";
    const char* index_600 = R"({"type": "index_image", "file": "g.png", "position": [0, 0], "size": [30, 20]})";
    EXPECT_EQ("accepted", drawing_error(drawing({rows_400, shared_100, rows_400, shared_100}), folder.path(), limits));
    EXPECT_EQ("d.json: primitives[2]: the drawing has more than 1000 image pixels, the most a drawing may have",
              drawing_error(drawing({rows_400, shared_100, index_600}), folder.path(), limits));
}

}  // namespace
// A shared image costs no memory for its destination, which may fill an A0 sheet at 600 dpi;
// a row image holds its destination and keeps the tighter bound.
TEST(InputLimits, ASharedImagesDestinationMayFillAnA0Sheet) {
    Temp_Folder folder;
    testing::write_gray_png(folder / "g.png", 10, 10, std::vector<std::uint8_t>(100, 50));
    auto image = [](const char* type, const char* size) {
        return std::string(R"({"primitives": [{"type": ")") + type +
               R"(", "file": "g.png", "position": [0, 28086], "size": )" + size + "}]}";
    };
    EXPECT_EQ("accepted", drawing_error(image("shared_image", "[19866, 28087]"), folder.path()));
    EXPECT_EQ("accepted", drawing_error(image("shared_image", "[30000, 30000]"), folder.path()));
    EXPECT_EQ("d.json: primitives[0].size[1]: expected an integer from 1 to 30000, got 30001",
              drawing_error(image("shared_image", "[10, 30001]"), folder.path()));
    for (const char* type : {"index_image", "rgb_image", "bitonal_image"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ("d.json: primitives[0].size[1]: expected an integer from 1 to 20000, got 28087",
                  drawing_error(image(type, "[10, 28087]"), folder.path()));
    }
}

}  // namespace trv8::input
