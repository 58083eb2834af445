// A drawing in millimetres or inches: every length it gives is scaled to device dots by the
// resolution across or up, and rounded to the nearest dot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/standard_draw.h"
#include "image_fixtures.h"
#include "input/drawing.h"
#include "recording_renderer.h"

namespace trv8::input {
namespace {

using testing::Action_Call;
using testing::Recording_Renderer;

// Checks the scaling of lengths by loading drawings at a known resolution, playing them on a
// recording renderer and comparing the device coordinates of the calls. The helper played does
// this for drawings that are expected to load; the last test calls load_drawing itself, because it
// varies the resolution and compares error messages. Points are matched exactly and must have z =
// 0, so the float coordinates expected here are values a float holds without rounding.
MATCHER_P2(At, x, y, "") { return arg.x == x && arg.y == y && arg.z == 0; }

// 10 dots to the millimetre across, 5 up: an axis mixed up shows.
constexpr Drawing_Resolution ten_by_five{254, 127};

// The drawing is gone when this returns, so whatever a test reads afterwards, such as a clip, has
// to be held by the recorded calls themselves.
std::vector<Action_Call> played(const std::string& text, const std::filesystem::path& folder = {}) {
    Drawing drawing = load_drawing(text, "d.json", folder, {}, {}, ten_by_five);
    Recording_Renderer renderer;
    play_drawing(drawing, renderer);
    return renderer.calls;
}

TEST(Drawing_Units, EveryLengthOfAMillimetreDrawingIsScaledByItsAxisAndRounded) {
    testing::Temp_Folder folder;
    testing::write_rgba_png(folder / "a.png", 1, 1, {0, 0, 0, 255});
    auto calls = played(R"({"units": "mm", "primitives": [
        {"type": "polyline", "points": [[1.04, 2.1], [-3, 0.5]], "line_weight": 0.35,
         "clip": [[[0, 0], [10, 0], [0, 10.02]]]},
        {"type": "polygon_float", "points": [[0.125, 1], [2, 3], [4, 5]]},
        {"type": "elliptical_arc", "center": [100, 100], "radii": [2, 3]},
        {"type": "point", "position": [7, 7]},
        {"type": "rgb_image", "file": "a.png", "position": [1, 20], "size": [2, 2]}]})",
                        folder.path());
    // Stops the test if a call is missing, as the checks below index the list directly.
    ASSERT_EQ(5u, calls.size());
    // 1.04 * 10 = 10.4 goes down to 10, while 2.1 * 5 = 10.5 and 0.5 * 5 = 2.5 are halves and go
    // up to 11 and 3.
    EXPECT_THAT(calls[0].points, ::testing::ElementsAre(At(10, 11), At(-30, 3)));
    EXPECT_EQ(4, calls[0].attributes.line_weight);  // 3.5 dots across
    ASSERT_TRUE(calls[0].attributes.clip);
    // Clip points are scaled and rounded like the others: 10.02 * 5 = 50.1 becomes 50.
    EXPECT_THAT(calls[0].attributes.clip->contours()[0], ::testing::ElementsAre(At(0, 0), At(100, 0), At(0, 50)));
    // Float points are scaled but keep their fraction: 0.125 * 10 stays 1.25.
    EXPECT_THAT(calls[1].float_points, ::testing::ElementsAre(At(1.25f, 5.0f), At(20.0f, 15.0f), At(40.0f, 25.0f)));
    EXPECT_THAT(calls[2].first, At(1000, 500));
    // The two radii are scaled by different axes, 2 * 10 across and 3 * 5 up.
    EXPECT_THAT(calls[2].second, At(20, 15));
    EXPECT_THAT(calls[3].first, At(70, 35));
    // A destination of 20 x 10 dots, its top-left pixel at (10, 100).
    EXPECT_THAT(calls[4].first, At(10, 100));
    // The corner is inclusive: 10 + 20 - 1 = 29 across and 100 - 10 + 1 = 91 down.
    EXPECT_THAT(calls[4].second, At(29, 91));
}

// The unit is found wherever the root gives it, and only there.
TEST(Drawing_Units, TheUnitIsTheRootsWhereverItStands) {
    // The same position [1, 2] is used throughout. Inches give 1 * 254 and 2 * 127, millimetres 1
    // * 10 and 2 * 5; without a unit, or with "dots", it stays as written.
    const struct {
        const char* text;
        HT_DCI_Point position;
    } cases[] = {
        {R"({"units": "in", "primitives": [{"type": "point", "position": [1, 2]}]})", {254, 254, 0}},
        {R"({"primitives": [{"type": "point", "position": [1, 2]}], "units": "in"})", {254, 254, 0}},
        {R"({"primitives": [{"type": "point", "position": [1, 2], "color": [0, 0, 0]}],
             "units" : "mm"})", {10, 10, 0}},
        {R"({"primitives": [{"type": "point", "position": [1, 2]}]})", {1, 2, 0}},
        {R"({"primitives": [{"type": "point", "position": [1, 2]}], "units": "dots"})", {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto calls = played(c.text);
        ASSERT_EQ(1u, calls.size());
        EXPECT_THAT(calls[0].first, At(c.position.x, c.position.y));
    }
}

TEST(Drawing_Units, AWrongUnitOrAValueOutOfRangeOnceScaledIsRefused) {
    // Limits are set in dots but reported in the drawing's unit. A size of 1 to 20000 dots reads
    // as 0.1 to 2000 at 10 dots to the millimetre. The position limit of 7874015.748 inches is
    // 1000000000 dots at 127 to the inch, which 7874016 passes by 32. An empty resolution means
    // the device's is unknown, so a drawing in millimetres is refused even with no primitives.
    const struct {
        const char* text;
        Drawing_Resolution resolution;
        const char* message;
    } cases[] = {
        {R"({"primitives": [], "units": "cm"})", ten_by_five,
         "d.json: units: expected one of \"dots\", \"mm\", \"in\", got \"cm\""},
        {R"({"units": ["mm"], "primitives": []})", ten_by_five,
         "d.json: units: expected one of \"dots\", \"mm\", \"in\", got [\"mm\"]"},
        // The unit is judged before the primitives, which were read in dots.
        {R"({"primitives": [{"type": "point", "position": [0.5, 0]}], "units": "yards"})", ten_by_five,
         "d.json: units: expected one of \"dots\", \"mm\", \"in\", got \"yards\""},
        // The unit is known before the parse, from the text as written.
        {R"({"primitives": [], "units": "m\u006d"})", ten_by_five,
         "d.json: units: write the unit's name without escapes"},
        {R"({"units": "mm", "primitives": []})", {},
         "d.json: units: \"mm\" needs the device's dots per inch, which are not known here"},
        // 20000 pixels at 10 dots to the millimetre.
        {R"({"units": "mm", "primitives": [{"type": "rgb_image", "file": "a.png", "position": [0, 0],
             "size": [2000.1, 1]}]})", ten_by_five,
         "d.json: primitives[0].size[0]: expected a number from 0.1 to 2000, got 2000.1"},
        {R"({"units": "mm", "primitives": [{"type": "point", "position": [0, 0], "line_weight": -1}]})", ten_by_five,
         "d.json: primitives[0].line_weight: expected a number from 0 to 1000, got -1"},
        {R"({"units": "in", "primitives": [{"type": "point", "position": [0, 7874016]}]})", ten_by_five,
         "d.json: primitives[0].position[1]: expected a number from -7874015.748031496 to 7874015.748031496, got "
         "7874016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            load_drawing(c.text, "d.json", {}, {}, {}, c.resolution);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            // Made a std::string so that the texts are compared and not two pointers.
            EXPECT_EQ(std::string(c.message), error.what());
        }
    }
}

}  // namespace
}  // namespace trv8::input
