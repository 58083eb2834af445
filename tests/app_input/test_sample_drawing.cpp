// The built-in sample drawing: what the program plots when no drawing is given.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "input/drawing.h"
#include "recording_renderer.h"

namespace trv8::input {
namespace {

// The default configuration's printable area, 584 x 831 mm, at 600 dots per inch.
constexpr int window_width = 13795, window_height = 19630;

bool inside_window(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < window_width && y >= 0 && y < window_height;
}

TEST(SampleDrawing, IsTheDataFile) {
    std::ifstream file(TRV8_SOURCE_DIR "/data/sample_drawing.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, sample_drawing_json());
}

// The program carries the images the data file names: the built-in drawing has the pixels the
// files on disk give.
TEST(SampleDrawing, ItsImagesAreTheDataFolders) {
    const std::filesystem::path folder = TRV8_SOURCE_DIR "/data";
    std::ifstream file(folder / "sample_drawing.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Drawing from_disk = load_drawing(text, "sample_drawing.json", folder);
    const Drawing built_in = load_sample_drawing();
    ASSERT_EQ(from_disk.primitives.size(), built_in.primitives.size());
    int images = 0;
    for (std::size_t i = 0; i < built_in.primitives.size(); ++i) {
        const Shape &disk = from_disk.primitives[i].shape, &own = built_in.primitives[i].shape;
        if (const auto* shared = std::get_if<Shared_Image>(&own)) {
            ++images;
            const HT_Shared_Image &a = *std::get<Shared_Image>(disk).image, &b = *shared->image;
            EXPECT_EQ(a.pixel_width, b.pixel_width);
            EXPECT_TRUE(a.pixels == b.pixels) << i;
        }
        if (const auto* bitonal = std::get_if<Bitonal_Image>(&own)) {
            ++images;
            EXPECT_EQ(std::get<Bitonal_Image>(disk).rows, bitonal->rows) << i;
        }
    }
    EXPECT_EQ(2, images);
}

// Every vector primitive and a colour photo and a bitonal scan, all inside the window; the images
// come from the program itself, so this holds without data/ beside it.
TEST(SampleDrawing, UsesEveryVectorPrimitiveAndImagesInsideTheDefaultWindow) {
    Drawing drawing = load_sample_drawing();
    testing::Recording_Renderer renderer;
    play_drawing(drawing, renderer);
    ASSERT_EQ(drawing.primitives.size(), renderer.calls.size());

    std::set<int> actions;
    for (const testing::Action_Call& call : renderer.calls) {
        SCOPED_TRACE(actions.size());
        actions.insert(call.action);
        for (const HT_DCI_Point& p : call.points) EXPECT_TRUE(inside_window(p.x, p.y)) << p.x << "," << p.y;
        for (const HT_Point& p : call.float_points) EXPECT_TRUE(inside_window(std::int64_t(p.x), std::int64_t(p.y)));
        if (call.action == HT_ACTION_DCI_ELLIPTICAL_ARC) {
            std::int64_t r = std::max(call.second.x, call.second.y);
            EXPECT_TRUE(inside_window(call.first.x - r, call.first.y - r));
            EXPECT_TRUE(inside_window(call.first.x + r, call.first.y + r));
        }
        if (call.action == HT_ACTION_DCI_DOT) {
            EXPECT_TRUE(inside_window(call.first.x, call.first.y));
        }
        if (call.action == HT_ACTION_DCI_IMAGE) {
            ASSERT_TRUE(call.image);
            EXPECT_EQ(3, call.image->kind);  // a colour picture
            EXPECT_TRUE(inside_window(call.first.x, call.first.y));
            EXPECT_TRUE(inside_window(call.first.x + call.image->width - 1, call.first.y - call.image->height + 1));
        }
        if (call.action == HT_ACTION_DCI_BITONAL_IMAGE) {
            EXPECT_TRUE(inside_window(call.first.x, call.first.y));
            EXPECT_TRUE(inside_window(call.second.x, call.second.y));
        }
    }
    EXPECT_EQ((std::set<int>{HT_ACTION_DCI_POLYLINE, HT_ACTION_DCI_POLYGON, HT_ACTION_DC_POLYGON,
                             HT_ACTION_DCI_POLYTRIANGLE, HT_ACTION_DCI_ELLIPTICAL_ARC, HT_ACTION_DCI_DOT,
                             HT_ACTION_DCI_IMAGE, HT_ACTION_DCI_BITONAL_IMAGE}),
              actions);
}

}  // namespace
}  // namespace trv8::input
