// The drawing file's vector primitives, their renditions, and the errors of loading and playing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/standard_draw.h"
#include "input/drawing.h"
#include "recording_renderer.h"

namespace trv8::input {
namespace {

using testing::Action_Call;
using testing::Recording_Renderer;

// Callers pass only the inside of the list, so several primitives go in as one comma-separated
// string. The name "d.json" is what error messages start with, and the empty folder is enough
// because vector primitives name no files.
std::vector<Action_Call> played(const std::string& primitives) {
    Drawing drawing = load_drawing(R"({"primitives": [)" + primitives + "]}", "d.json", {});
    Recording_Renderer renderer;
    play_drawing(drawing, renderer);
    // Returning a member copies it: the drawing and the renderer both end with this call, and only
    // the recorded calls reach the test.
    return renderer.calls;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so need a void function. If
// nothing was recorded the caller gets a default call, whose checks then fail in the ordinary way
// instead of reading past the end.
Action_Call played_one(const std::string& primitive) {
    auto calls = played(primitive);
    EXPECT_EQ(1u, calls.size());
    return calls.empty() ? Action_Call{} : calls[0];
}

// Compares with exact equality and also demands z == 0, which the file's two-number points leave
// unset. The matcher is generic, so it serves integer and float points alike; the float values
// tested, such as 1.25 and -4.5, are exact in binary.
MATCHER_P2(At, x, y, "") { return arg.x == x && arg.y == y && arg.z == 0; }

// One drawing holds all six vector types, so the indices below check the playing order as well as
// the arguments.
TEST(Drawing, EachVectorPrimitivePlaysItsActionWithItsArguments) {
    auto calls = played(R"(
        {"type": "polyline", "points": [[0, 0], [100, -5], [7, 8]]},
        {"type": "polygon", "points": [[1, 2], [3, 4], [5, 6]]},
        {"type": "polygon_float", "points": [[1.25, 2], [3, -4.5], [5, 6]]},
        {"type": "triangle_strip", "points": [[0, 0], [10, 0], [0, 10], [10, 10]]},
        {"type": "elliptical_arc", "center": [500, 600], "radii": [40, 30], "start": 0.5, "end": 2, "rotation": -1},
        {"type": "point", "position": [9, 10]})");
    // Has to stop the test on a wrong count, since the subscripts below would run past the end.
    ASSERT_EQ(6u, calls.size());

    EXPECT_EQ(HT_ACTION_DCI_POLYLINE, calls[0].action);
    EXPECT_THAT(calls[0].points, ::testing::ElementsAre(At(0, 0), At(100, -5), At(7, 8)));

    EXPECT_EQ(HT_ACTION_DCI_POLYGON, calls[1].action);
    EXPECT_THAT(calls[1].points, ::testing::ElementsAre(At(1, 2), At(3, 4), At(5, 6)));
    // No explicit_color was given, so the optional is empty rather than black.
    EXPECT_FALSE(calls[1].color);

    // The float polygon has an action of its own, and its points arrive in float_points, not in
    // points.
    EXPECT_EQ(HT_ACTION_DC_POLYGON, calls[2].action);
    EXPECT_THAT(calls[2].float_points, ::testing::ElementsAre(At(1.25f, 2.0f), At(3.0f, -4.5f), At(5.0f, 6.0f)));

    EXPECT_EQ(HT_ACTION_DCI_POLYTRIANGLE, calls[3].action);
    // The strip is passed on as given: 4 points for 2 triangles. Expanded into separate triangles
    // it would have 6.
    EXPECT_EQ(4u, calls[3].points.size());

    EXPECT_EQ(HT_ACTION_DCI_ELLIPTICAL_ARC, calls[4].action);
    // For an arc, the recorder's two point slots hold the centre and then the radii.
    EXPECT_THAT(calls[4].first, At(500, 600));
    EXPECT_THAT(calls[4].second, At(40, 30));
    EXPECT_EQ(0.5, calls[4].start);
    EXPECT_EQ(2.0, calls[4].end);
    EXPECT_EQ(-1.0, calls[4].rotation);

    EXPECT_EQ(HT_ACTION_DCI_DOT, calls[5].action);
    EXPECT_THAT(calls[5].first, At(9, 10));

    for (const Action_Call& call : calls) EXPECT_TRUE(call.rendition_on_renderer);
}

// With start 1 and no end, the arc must span a whole turn from its own start, not stop at one turn
// from zero. A missing rotation is 0.
TEST(Drawing, ArcWithoutEndIsAFullCircleAsTheDriverTestsIt) {
    Action_Call call = played_one(R"({"type": "elliptical_arc", "center": [0, 0], "radii": [5, 5], "start": 1})");
    EXPECT_EQ(1.0, call.start);
    // The number is the float nearest to two pi, widened to double. In double precision two pi is
    // 6.283185307179586, about 1.7e-7 less, and the exact comparison would fail if the loader
    // added that instead.
    EXPECT_EQ(1.0 + 6.2831854820251465, call.end);
    EXPECT_EQ(0.0, call.rotation);
}

// Polygon, float polygon, arc and point take this key; a polyline refuses it as unknown, as the
// table of bad input below shows. The last point leaves it out, to show that a colour does not
// carry over from the primitive before.
TEST(Drawing, ExplicitColorIsTheActionsColourArgument) {
    auto calls = played(R"(
        {"type": "polygon", "points": [[1, 2], [3, 4], [5, 6]], "explicit_color": [10, 20, 30]},
        {"type": "polygon_float", "points": [[1, 2], [3, 4], [5, 6]], "explicit_color": [1, 2, 3]},
        {"type": "elliptical_arc", "center": [0, 0], "radii": [1, 1], "explicit_color": [4, 5, 6]},
        {"type": "point", "position": [0, 0], "explicit_color": [7, 8, 9]},
        {"type": "point", "position": [0, 0]})");
    ASSERT_EQ(5u, calls.size());
    // Comparing optionals makes a missing colour a plain mismatch, with nothing dereferenced.
    EXPECT_EQ(std::optional(HT_RGB32::rgb(10, 20, 30)), calls[0].color);
    EXPECT_EQ(std::optional(HT_RGB32::rgb(1, 2, 3)), calls[1].color);
    EXPECT_EQ(std::optional(HT_RGB32::rgb(4, 5, 6)), calls[2].color);
    EXPECT_EQ(std::optional(HT_RGB32::rgb(7, 8, 9)), calls[3].color);
    EXPECT_FALSE(calls[4].color);
}

// All the attributes are set on a single polyline, so a value stored in the wrong field shows up.
// The two caps also cover both spellings: start_cap by name, end_cap by number.
TEST(Drawing, RenditionCarriesEveryAttribute) {
    Action_Call call = played_one(R"({"type": "polyline", "points": [[0, 0]],
        "color": [200, 100, 50], "color_index": 12, "line_weight": 24, "line_pattern": 5, "pattern_scale": 2.5,
        "adaptive": true, "start_cap": "square", "end_cap": 3, "join": "bevel", "fill_pattern": 66, "fill_flags": -3,
        "clip": [[[0, 0], [100, 0], [100, 100]], [[10, 10], [20, 10], [20, 20], [10, 20]]]})");
    // Refers into the local copy of the call, which lives to the end of the test.
    const HT_Rendition_Attributes& a = call.attributes;
    EXPECT_EQ(HT_RGB32::rgb(200, 100, 50), a.color);
    EXPECT_EQ(12, a.color_index);
    EXPECT_EQ(24, a.line_weight);
    EXPECT_EQ(5, a.line_pattern);
    // 2.5 has an exact float value, so plain equality will do.
    EXPECT_EQ(2.5f, a.pattern_scale);
    EXPECT_TRUE(a.adaptive_pattern);
    EXPECT_EQ(HT_CAP_SQUARE, a.start_cap);
    // Given as the number 3 in the text, which must mean the same cap as the name "triangle".
    EXPECT_EQ(HT_CAP_TRIANGLE, a.end_cap);
    EXPECT_EQ(HT_JOIN_BEVEL, a.line_join);
    EXPECT_EQ(66, a.fill_pattern);
    EXPECT_EQ(-3, a.fill_flags);
    // Both this and the count after it must hold before the contours are indexed.
    ASSERT_TRUE(a.clip);
    ASSERT_EQ(2u, a.clip->contours().size());
    EXPECT_THAT(a.clip->contours()[0], ::testing::ElementsAre(At(0, 0), At(100, 0), At(100, 100)));
    // (60, 30) lies under the diagonal of the first contour's triangle, since 30 < 60, and outside
    // the second contour's square, which spans 10 to 20. It is therefore inside the clip whatever
    // the rule for overlapping contours.
    EXPECT_TRUE(a.clip->point_inside(60, 30));
    // The four corners stay four: no closing point is appended to a contour.
    EXPECT_EQ(4u, a.clip->contours()[1].size());
}

// Apart from the fill pattern, the expected values come from a default-constructed attributes
// object, so the test follows the host if its defaults change.
TEST(Drawing, RenditionDefaultsAreTheHostsWithSolidFill) {
    Action_Call call = played_one(R"({"type": "polygon", "points": [[1, 2], [3, 4], [5, 6]]})");
    HT_Rendition_Attributes host;
    const HT_Rendition_Attributes& a = call.attributes;
    // The one default stated as a number here, because the loader's choice is not taken from the
    // host object.
    EXPECT_EQ(64, a.fill_pattern);
    EXPECT_EQ(host.color, a.color);
    EXPECT_EQ(host.color_index, a.color_index);
    EXPECT_EQ(host.line_weight, a.line_weight);
    EXPECT_EQ(host.line_pattern, a.line_pattern);
    EXPECT_EQ(host.start_cap, a.start_cap);
    EXPECT_EQ(host.line_join, a.line_join);
    EXPECT_FALSE(a.clip);
}

// "round" and "triangle" are names of both caps and joins, so each list is checked under its own
// key against its own constants.
TEST(Drawing, NamedCodesFollowTheHostsNumbering) {
    const std::pair<const char*, int> caps[] = {{"butt", HT_CAP_BUTT}, {"square", HT_CAP_SQUARE},
                                                {"round", HT_CAP_ROUND}, {"triangle", HT_CAP_TRIANGLE}};
    // The raw literal stops just after the opening quote of the value; the name follows, and the
    // last piece closes the quote and the object.
    for (auto [name, code] : caps)
        EXPECT_EQ(code, played_one(std::string(R"({"type": "polyline", "points": [[0, 0]], "start_cap": ")") + name +
                                   "\"}").attributes.start_cap);
    const std::pair<const char*, int> joins[] = {{"mitre", HT_JOIN_MITRE}, {"bevel", HT_JOIN_BEVEL},
                                                 {"round", HT_JOIN_ROUND}, {"triangle", HT_JOIN_TRIANGLE}};
    for (auto [name, code] : joins)
        EXPECT_EQ(code, played_one(std::string(R"({"type": "polyline", "points": [[0, 0]], "join": ")") + name +
                                   "\"}").attributes.line_join);
}

// A renderer that hands polygons to the host, as a driver does with what it cannot draw.
class Falling_Back_Renderer : public testing::Recording_Renderer {
public:
    // Replaces only the polygon action of the recording renderer. Other primitives are still
    // recorded, while a polygon goes to the host routine and leaves no entry in calls.
    Falling_Back_Renderer() {
        // The template argument selects the action, and the lambda has to match that action's
        // signature. The first argument is not needed, because the renderer data arrives as the
        // second.
        install_action<HT_ACTION_DCI_POLYGON>(this, [](void*, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                       int count, const HT_DCI_Point* points, const HT_RGB32* color) {
            HD_Standard_Draw_DCI_Polygon(r, rendition, count, points, color);
        });
    }
};

// The message is built up from outside in: file name, index and type of the primitive, name of the
// host routine, reason. Playing stops at the failing primitive.
TEST(Drawing, APrimitiveReachingAStandardRoutineNamesTheDrawingThePrimitiveAndTheRoutine) {
    Drawing drawing = load_drawing(R"({"primitives": [
        {"type": "polyline", "points": [[0, 0], [1, 1]]},
        {"type": "polygon", "points": [[1, 2], [3, 4], [5, 6]]}]})", "sample.json", {});
    Falling_Back_Renderer driver_like;
    try {
        play_drawing(drawing, driver_like);
        // Without this line a play that threw nothing would pass the test.
        ADD_FAILURE() << "played";
    } catch (const Input_Error& error) {
        EXPECT_STREQ("sample.json: primitives[1] (polygon): HD_Standard_Draw_DCI_Polygon: this primitive is not "
                     "supported by the host",
                     error.what());
    }
    // The polygon's recording action was replaced, so one entry means that the polyline alone was
    // recorded.
    EXPECT_EQ(1u, driver_like.calls.size());  // the polyline before it was drawn

    HT_Renderer_Data host_only;  // no driver actions: every primitive goes to the host
    try {
        // The same drawing is played a second time, after a play that failed. With no driver
        // actions the first primitive already fails, so the index is now 0 and the routine is the
        // polyline's.
        play_drawing(drawing, host_only);
        ADD_FAILURE() << "played";
    } catch (const Input_Error& error) {
        EXPECT_STREQ("sample.json: primitives[0] (polyline): HD_Standard_Draw_DCI_Polyline: this primitive is not "
                     "supported by the host",
                     error.what());
    }
}

// The brackets are balanced, so the text is valid JSON and only a depth check can stop the reader
// early. At 200000 levels, a parser or destructor that recursed once per level could exhaust the
// stack.
TEST(Drawing, DeepNestingIsRefusedBeforeAnyRecursionOverflowsTheStack) {
    const std::size_t lists = 200000;
    std::string text = R"({"primitives": [{"type": "polyline", "points": )" + std::string(lists, '[') +
                       std::string(lists, ']') + "}]}";
    try {
        load_drawing(text, "d.json", {});
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        // Only the two ends of the message are compared; between them is a long run of [0] steps,
        // one for each level passed before the limit of 64.
        EXPECT_TRUE(std::string(error.what()).starts_with("d.json: primitives[0].points[0][0]")) << error.what();
        EXPECT_TRUE(std::string(error.what()).ends_with("]: lists and objects nested more than 64 deep")) << error.what();
    }
}

TEST(Drawing, PointLimitCountsEveryListIncludingClipContours) {
    Drawing_Limits limits;
    // Two triangles use this up exactly, 3 + 3 = 6, and must still load: the limit itself is
    // allowed.
    limits.max_points = 6;
    const std::string three = R"({"type": "polygon", "points": [[0, 0], [1, 0], [1, 1]]})";
    EXPECT_EQ(2u, load_drawing(R"({"primitives": [)" + three + "," + three + "]}", "d.json", {}, limits).primitives.size());
    try {
        // The count here is 3 for the polygon, 1 for the polyline and 3 for its clip contour, so
        // 7. The polyline's own point still fits at 4, which is why the error names clip[0] and
        // not points.
        load_drawing(R"({"primitives": [)" + three + R"(, {"type": "polyline", "points": [[0, 0]],
                     "clip": [[[0, 0], [1, 0], [1, 1]]]}]})",
                     "d.json", {}, limits);
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        EXPECT_STREQ("d.json: primitives[1].clip[0]: the drawing has more than 6 points, the most a drawing may have",
                     error.what());
    }
}

// Pairs a drawing's text with the complete message expected for it. Both point to string literals,
// so nothing needs freeing.
struct Bad_Drawing {
    const char* text;
    const char* message;
};

TEST(Drawing, RefusesBadInputNamingThePathAndTheExpectation) {
    const Bad_Drawing cases[] = {
        {"{\"primitives\": [\n  {\"type\": \"point\" \"position\": [0, 0]}]}",
         "d.json:2:29: syntax error while parsing object - unexpected string literal; expected '}'"},
        {R"({"primitive": []})", "d.json: primitive: unknown key (expected one of: primitives, units)"},
        {R"({})", "d.json: missing key \"primitives\""},
        {R"({"primitives": {}})", "d.json: primitives: expected a list of primitives, got {}"},
        {R"({"primitives": [{"points": []}]})", "d.json: primitives[0]: missing key \"type\""},
        {R"({"primitives": [{"type": "circle"}]})",
         "d.json: primitives[0].type: expected one of \"polyline\", \"polygon\", \"polygon_float\", "
         "\"triangle_strip\", \"elliptical_arc\", \"point\", \"shared_image\", \"index_image\", \"rgb_image\", "
         "\"bitonal_image\", got \"circle\""},
        {R"({"primitives": [{"type": "polyline", "points": [[0, 0]], "explicit_color": [0, 0, 0]}]})",
         "d.json: primitives[0].explicit_color: unknown key (expected one of: type, points, color, color_index, "
         "line_weight, line_pattern, pattern_scale, adaptive, start_cap, end_cap, join, fill_pattern, fill_flags, "
         "clip)"},
        {R"({"primitives": [{"type": "polyline"}]})", "d.json: primitives[0]: missing key \"points\""},
        {R"({"primitives": [{"type": "polyline", "points": []}]})",
         "d.json: primitives[0].points: expected a list of at least 1 point [x, y] of integers, got []"},
        {R"({"primitives": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]})",
         "d.json: primitives[0].points: expected a list of at least 3 points [x, y] of integers, got [[0,0],[1,1]]"},
        {R"({"primitives": [{"type": "polyline", "points": [[0, 0], [1.5, 1]]}]})",
         "d.json: primitives[0].points[1][0]: expected an integer from -1000000000 to 1000000000, got 1.5"},
        {R"({"primitives": [{"type": "polyline", "points": [[0, 0], [1, 1, 1]]}]})",
         "d.json: primitives[0].points[1]: expected a point [x, y] of integers, got [1,1,1]"},
        {R"({"primitives": [{"type": "polygon_float", "points": [[0, 0], [1, 1], [2, "3"]]}]})",
         "d.json: primitives[0].points[2][1]: expected a number from -1000000000 to 1000000000, got \"3\""},
        {R"({"primitives": [{"type": "elliptical_arc", "center": [0, 0], "radii": [5, -1]}]})",
         "d.json: primitives[0].radii[1]: expected an integer from 0 to 1000000000, got -1"},
        {R"({"primitives": [{"type": "point", "position": [0, 0], "start_cap": "flat"}]})",
         "d.json: primitives[0].start_cap: expected 0 to 3 or one of \"butt\", \"square\", \"round\", \"triangle\", "
         "got \"flat\""},
        {R"({"primitives": [{"type": "point", "position": [0, 0], "join": 4}]})",
         "d.json: primitives[0].join: expected 0 to 3 or one of \"mitre\", \"bevel\", \"round\", \"triangle\", got 4"},
        {R"({"primitives": [{"type": "point", "position": [0, 0], "color": [0, 0]}]})",
         "d.json: primitives[0].color: expected [red, green, blue], each 0 to 255, got [0,0]"},
        {R"({"primitives": [{"type": "point", "position": [0, 0], "line_weight": 10001}]})",
         "d.json: primitives[0].line_weight: expected an integer from 0 to 10000, got 10001"},
        {R"({"primitives": [{"type": "point", "position": [0, 0], "clip": [[[0, 0], [1, 1]]]}]})",
         "d.json: primitives[0].clip[0]: expected a list of at least 3 points [x, y] of integers, got [[0,0],[1,1]]"},
        {R"({"primitives": [{"type": "rgb_image", "position": [0, 0]}]})",
         "d.json: primitives[0]: missing key \"file\""},
        {R"({"primitives": [{"type": "rgb_image", "file": "a.png", "position": [0, 0], "size": [0, 5]}]})",
         "d.json: primitives[0].size[0]: expected an integer from 1 to 20000, got 0"},
        {R"({"primitives": [{"type": "shared_image", "file": "a.png", "position": [0, 0], "size": [100000, 100000]}]})",
         "d.json: primitives[0].size[0]: expected an integer from 1 to 30000, got 100000"},
    };
    for (const Bad_Drawing& bad : cases) {
        // Adds the drawing's text to a failure, as all cases share the same few lines of checks.
        SCOPED_TRACE(bad.text);
        try {
            load_drawing(bad.text, "d.json", {});
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            // Wrapping the expected text in a string compares contents; two char pointers would be
            // compared as addresses.
            EXPECT_EQ(std::string(bad.message), error.what());
        }
    }
}

// Primitives are read while the file is parsed, yet a file is still judged as a whole first:
// its syntax, then its top-level keys, then its first wrong primitive.
TEST(Drawing, ReportsTheSyntaxThenTheTopLevelThenTheFirstWrongPrimitive) {
    // Most of these contain a wrong primitive that would be reported if nothing ranked above it.
    // In the first, the stray x at column 56 beats the unknown "circle"; in the fourth, the 5 at
    // index 1 beats the "circle" at index 2. A "primitives" key nested in another object does not
    // count as the drawing's list, and 1e999 exceeds the largest double.
    const Bad_Drawing cases[] = {
        {R"({"primitives": [{"type": "circle"}, {"type": "point"}] x})",
         "d.json:1:56: syntax error while parsing object - invalid literal; last read: '\"point\"}] x'; expected '}'"},
        {R"({"primitives": [{"type": "circle"}], "primitives": []})", "d.json: primitives: key given twice"},
        {R"({"primitives": [{"type": "circle"}], "extra": 1})",
         "d.json: extra: unknown key (expected one of: primitives, units)"},
        {R"({"primitives": [{"type": "point", "position": [0, 0]}, 5, {"type": "circle"}]})",
         "d.json: primitives[1]: expected an object, got 5"},
        {R"([{"primitives": []}])", "d.json: expected an object, got [{\"primitives\":[]}]"},
        {R"({"other": {"primitives": [5]}})", "d.json: other: unknown key (expected one of: primitives, units)"},
        {R"({"primitives": [[1e999]]})", "d.json: number overflow parsing '1e999'"},
    };
    for (const Bad_Drawing& bad : cases) {
        SCOPED_TRACE(bad.text);
        // The try block is inside the loop so that one case's exception does not end the others.
        try {
            load_drawing(bad.text, "d.json", {});
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            EXPECT_EQ(std::string(bad.message), error.what());
        }
    }
}

// The callback is asked from time to time during the load, and its first true ends the load with
// Input_Cancelled, a different type from the errors of bad input.
TEST(Drawing, ReadingStopsWhenTheUserCancels) {
    std::string text = R"({"primitives": [)";
    // The comma goes before each element but the first, since JSON allows none after the last. The
    // list must be long enough for the loader to ask at least twice.
    for (int i = 0; i < 50000; ++i) text += std::string(i ? "," : "") + R"({"type": "point", "position": [1, 2]})";
    text += "]}";
    int asked = 0;
    EXPECT_THROW(load_drawing(text, "d.json", {}, {}, [&] { return ++asked == 2; }), Input_Cancelled);
    // Exactly 2 also shows that the loader does not ask again once it has been told to stop.
    EXPECT_EQ(2, asked);
    // The same text loads completely when the answer stays false, so the exception above came from
    // the callback and not from the text.
    EXPECT_EQ(50000u, load_drawing(text, "d.json", {}, {}, [] { return false; }).primitives.size());
}

}  // namespace
}  // namespace trv8::input
