#include <algorithm>
// The built-in sample drawing: what the program plots when no drawing is given.
#include <gtest/gtest.h>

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

TEST(SampleDrawing, UsesEveryVectorPrimitiveInsideTheDefaultWindow) {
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
    }
    EXPECT_EQ((std::set<int>{HT_ACTION_DCI_POLYLINE, HT_ACTION_DCI_POLYGON, HT_ACTION_DC_POLYGON,
                             HT_ACTION_DCI_POLYTRIANGLE, HT_ACTION_DCI_ELLIPTICAL_ARC, HT_ACTION_DCI_DOT}),
              actions);
}

}  // namespace
}  // namespace trv8::input
