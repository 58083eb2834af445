// The drawing's scan straight into primitives against the full reader: for every file, the
// same primitives or the same message; and the usual drawings are scanned, not read twice.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drawing_reader.h"
#include "drawing_scanner.h"
#include "drawing_units.h"
#include "image_files.h"
#include "image_fixtures.h"
#include "input/drawing.h"

namespace trv8::input {
namespace {

// The two axes differ on purpose. Taken as dots per inch, 254 / 25.4 gives 10 dots a millimetre
// across and 127 / 25.4 gives 5 down, so a reader that swaps the axes or uses one factor for both
// gives other coordinates.
constexpr Drawing_Resolution ten_by_five{254, 127};

// Takes any range whose elements have x, y and z, so the points of a shape and the contours of a
// clip share one format. Each point begins with a space, which lets the caller put a label
// straight before it.
void write_points(std::ostream& out, const auto& points) {
    for (const auto& p : points) out << " (" << p.x << ' ' << p.y << ' ' << p.z << ')';
}

// Everything a primitive holds, as text to compare.
std::string described(const Primitive& primitive) {
    // Seventeen significant digits tell any two different doubles apart. With the stream's default
    // of six, two readings that differ slightly in a converted coordinate would compare as equal.
    std::ostringstream out;
    out.precision(17);
    out << type_name(primitive.shape) << ':';
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            // Tests for the member rather than the type, so each shape with points is covered
            // without being listed. A shape gets text from whichever of these branches fit it. A
            // new shape with other fields needs its own branch, or its differences stay out of the
            // comparison.
            if constexpr (requires { s.points; }) write_points(out, s.points);
            if constexpr (std::is_same_v<S, Elliptical_Arc>)
                out << ' ' << s.center.x << ' ' << s.center.y << ' ' << s.radii.x << ' ' << s.radii.y << ' ' << s.start
                    << ' ' << s.end << ' ' << s.rotation;
            if constexpr (requires { s.position; }) out << " at " << s.position.x << ' ' << s.position.y;
            // Records just whether there is an image, not its pixels. For shapes built on
            // Image_Rows the branch below likewise writes the number of bytes in the rows, not the
            // bytes.
            if constexpr (std::is_same_v<S, Shared_Image>) out << " image " << (s.image ? "yes" : "no");
            if constexpr (std::is_base_of_v<Image_Rows, S>)
                out << ' ' << s.first.x << ' ' << s.first.y << ' ' << s.second.x << ' ' << s.second.y << ' '
                    << s.row_bytes << ' ' << s.rows.size();
        },
        primitive.shape);
    const HT_Rendition_Attributes& a = primitive.rendition;
    // The casts to int make the colour channels print as numbers, since a stream writes a
    // byte-sized value as a character. A new rendition field has to be added here to take part in
    // the comparison.
    out << " | " << int(a.color.r) << ',' << int(a.color.g) << ',' << int(a.color.b) << ' ' << a.color_index << ' ' << a.line_weight
        << ' ' << a.line_pattern << ' ' << a.pattern_scale << ' ' << a.adaptive_pattern << ' ' << a.start_cap << ' '
        << a.end_cap << ' ' << a.line_join << ' ' << a.fill_pattern << ' ' << a.fill_flags;
    // The label is written once for each contour, so two contours of three points do not read the
    // same as one contour of six.
    if (a.clip)
        for (const auto& contour : a.clip->contours()) write_points(out << " clip", contour);
    // Written when present, so a colour that was set explicitly differs from the same colour
    // reached in another way.
    if (primitive.explicit_color)
        out << " explicit " << int(primitive.explicit_color->r) << ',' << int(primitive.explicit_color->g) << ','
            << int(primitive.explicit_color->b);
    return out.str();
}

// The primitives, or the message, of one reading.
template <class Read>
std::string outcome(Read&& read) {
    // Primitives and failures both become one string, so a single EXPECT_EQ covers either result.
    // Another type of exception is not caught here and fails the test.
    try {
        std::string text;
        for (const Primitive& p : read()) text += described(p) + "\n";
        return text;
    } catch (const Input_Error& error) {
        // The text gathered so far is dropped and the message alone is returned. Tests below look
        // for the word "error" in the result to tell a failure from a success, so the prefix must
        // stay.
        return std::string("error: ") + error.what();
    }
}

// An aggregate whose resolution defaults to ten_by_five. Writing {{}, {}} replaces that default
// with an empty resolution, while {} keeps it.
struct Reading {
    Drawing_Limits limits;
    Drawing_Resolution resolution = ten_by_five;
};

// The reading under test, through load_drawing. It passes the same name, limits and resolution as
// read_fully, because a difference in any of them could change the primitives or the message.
std::string loaded(const std::string& text, const Reading& how = {}) {
    return outcome([&] { return load_drawing(text, "d.json", {}, how.limits, {}, how.resolution).primitives; });
}

// The reference reading: it calls read_primitives directly, without scan_drawing. That function
// takes the units as an argument, so they are first found in the text with scanned_units.
std::string read_fully(const std::string& text, const Reading& how = {}) {
    return outcome([&] {
        return read_primitives(text, "d.json", Folder_Image_Files({}), how.limits, {}, scanned_units(text),
                               how.resolution);
    });
}

// Tells whether scan_drawing finished the text by itself; an empty result means it gave up.
// Input_Error is not caught here, so this suits drawings that are expected to be valid.
bool scanned(const std::string& text, const Reading& how = {}) {
    // The reader keeps the name and the files it is given.
    const std::string name = "d.json";
    const Folder_Image_Files files({});
    Primitive_Reader reader(name, files, how.limits, scanned_units(text), how.resolution);
    // The units and the resolution go to the scan as well as to the reader above, and both must
    // get the same ones.
    return scan_drawing(text, reader, {scanned_units(text), how.resolution, how.limits.max_values, {}}).has_value();
}

// Wraps a comma-separated list of primitives into a whole file. It sets no units, so cases that
// need millimetres or inches write out the full text.
std::string drawing(const std::string& primitives) { return R"({"primitives": [)" + primitives + "]}"; }

TEST(DrawingScan, GivesWhatTheFullReaderGivesForEveryFile) {
    const std::string polyline = R"({"type": "polyline", "points": [[0, 0], [10, -20]]})";
    const std::string cases[] = {
        // What the scan reads by hand.
        R"({"primitives": []})",
        drawing(polyline + "," + polyline),
        " \t\r\n{ \"units\" : \"dots\" , \"primitives\" : [ { \"points\" : [ [ 1 , 2 ] ] , \"type\" : \"polyline\" } ] }\n",
        drawing(R"({"type": "polygon", "points": [[0, 0], [5, 0], [5, 5]]}, {"type": "triangle_strip",
                   "points": [[0, 0], [5, 0], [5, 5], [9, 9]]}, {"type": "point", "position": [-0, 1000000000]})"),
        R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[1.25, -0.0], [1e2, 2.5E-1], [-3, 5e-324]]}]})",
        R"({"primitives": [{"type": "polyline", "points": [[0.05, 0.15]]}], "units": "in"})",
        drawing(R"({"type": "polyline", "points": [[-1000000000, 123456789012345678]]})"),
        // Primitives the full reader reads from their own text.
        drawing(polyline + R"(, {"type": "polygon", "points": [[0, 0], [5, 0], [5, 5]], "explicit_color": [1, 2, 3],
                   "color": [4, 5, 6], "line_weight": 7, "adaptive": true, "join": "bevel", "fill_flags": -2},)" +
                polyline),
        drawing(R"({"type": "elliptical_arc", "center": [5, 5], "radii": [3, 4], "start": 0.5, "rotation": -1})"),
        drawing(R"({"type": "polygon_float", "points": [[0.5, 0], [5, 0.25], [5, 5]]},
                   {"type": "point", "position": [1, 2], "clip": [[[0, 0], [9, 0], [9, 9]], [[1, 1], [2, 1], [2, 2]]]})"),
        R"({"units": "mm", "primitives": [{"type": "elliptical_arc", "center": [1.5, 2], "radii": [0.5, 1], "end": 3},
            {"type": "polyline", "points": [[0, 0]], "line_weight": 0.3}]})",
        // Wrong files, wherever the scan meets them.
        "", "   ", "\xEF\xBB\xBF" + drawing(polyline), drawing(polyline) + " x", drawing(polyline + ","),
        R"([{"primitives": []}])", R"({})", R"({"primitives": {}})", R"({"primitives": [], "primitives": []})",
        R"({"primitives": [], "extra": 1})", R"({"primitives": [5, {"type": "circle"}]})",
        drawing(R"({"type": "polyline", "type": "polyline", "points": [[0, 0]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "points": [[0, 0]]})"),
        drawing(R"({"type": "point", "position": [0, 0], "color": [1, 2, 3], "color": [1, 2, 3]})"),
        drawing(R"({"typ\u0065": "polyline", "points": [[0, 0]]})"),
        drawing(R"({"type": "p\u006flyline", "points": [[0, 0]]})"),
        drawing("{\"type\": \"polyline\", \"points\": [[0, 0]], \"\xC3\xBC\": 1}"),
        drawing("{\"type\": \"polyline\", \"points\": [[0, 0]], \"x\": \"\xC3\"}"),
        drawing("{\"type\": \"polyline\", \"points\": [[0, 0]], \"x\": \"a\tb\"}"),
        R"({"units": "\u006dm", "primitives": []})", R"({"units": "cm", "primitives": []})",
        R"({"units": 5, "primitives": []})", R"({"primitives": [], "units": "dots", "units": "dots"})",
        drawing(R"({"type": "point", "points": [[0, 0]]})"), drawing(R"({"type": "polyline", "position": [0, 0]})"),
        drawing(R"({"type": "polyline"})"), drawing(R"({"type": "polyline", "points": []})"),
        drawing(R"({"type": "polygon", "points": [[0, 0], [1, 1]]})"), drawing(R"({"points": [[0, 0]]})"),
        drawing(R"({"type": 5, "points": [[0, 0]]})"), drawing(R"({"type": "circle", "points": [[0, 0]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0], [1.0, 1]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0], [1e2, 1]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 1000000001]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 1234567890123456789]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 99999999999999999999]]})"),
        drawing(R"({"type": "polyline", "points": [[0, -9223372036854775809]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 1e999]]})"), drawing(R"({"type": "polyline", "points": [[0, 01]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 1.]]})"), drawing(R"({"type": "polyline", "points": [[0, -]]})"),
        drawing(R"({"type": "polyline", "points": [[0, +1]]})"), drawing(R"({"type": "polyline", "points": [[0, .5]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 1e]]})"), drawing(R"({"type": "polyline", "points": [[0, 0, 0]]})"),
        drawing(R"({"type": "polyline", "points": [[0], [1, 1]]})"), drawing(R"({"type": "polyline", "points": [0, 0]})"),
        drawing(R"({"type": "polyline", "points": [[0, "1"]]})"), drawing(R"({"type": "polyline", "points": [[0, 1],]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "adaptive": tru})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "adaptive": nul})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "color": [[[[[[[[[[[[1]]]]]]]]]]]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "x": {"a": 1, "b": 2, "a": 3}})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]], "x": {"a": 1, "b": 2}})"),
        R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[0, 43000000]]}]})",
        R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[0, 42000000]]}]})",
        R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[0, 1e-400]]}]})",
        drawing(R"({"type": "polyline", "points": [[0, 0]]} {"type": "polyline", "points": [[0, 0]]})"),
        drawing(R"({"type": "polyline", "points": [[0, 0]])"), R"({"primitives": [)",
        drawing(std::string(R"({"type": "polyline", "points": [[0, 0]], "x": ")") + '\0' + "\"}"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Asks for agreement, not for a given result: a case passes when both readings fail with
        // the same message. A new case therefore needs no expected value.
        EXPECT_EQ(read_fully(text), loaded(text));
    }
    // Physical units need a resolution.
    const std::string in_mm = R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[1, 2]]}]})";
    // The empty second brace takes away the default resolution, so both readings meet millimetres
    // with nothing to convert them by.
    EXPECT_EQ(read_fully(in_mm, {{}, {}}), loaded(in_mm, {{}, {}}));
}

TEST(DrawingScan, KeepsTheLimitsOfValuesAndPointsWhereTheFullReaderDoes) {
    auto polylines = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + R"({"type": "polyline", "points": [[1, 2], [3, 4]]})";
        return drawing(list);
    };
    // A polyline counts as 9 values: its object, the type, the points list, two points and four
    // numbers. Three of them with the root and the list make 1 + 1 + 27 = 29, so the limits tried
    // are one below, exact and one above.
    for (std::size_t max_values : {28u, 29u, 30u}) {  // the root, the list, then 9 a polyline
        Reading how;
        how.limits.max_values = max_values;
        SCOPED_TRACE(max_values);
        EXPECT_EQ(read_fully(polylines(3), how), loaded(polylines(3), how));
        // The comparison above would also hold if both readings were wrong in the same way, so
        // this line fixes the result: a file that just reaches the limit is still accepted.
        EXPECT_EQ(max_values >= 29, loaded(polylines(3), how).find("error") == std::string::npos);
    }
    // Three polylines of two points hold 6 points, so 5 is one too few and 6 is the exact number.
    for (std::size_t max_points : {5u, 6u}) {
        Reading how;
        how.limits.max_points = max_points;
        SCOPED_TRACE(max_points);
        EXPECT_EQ(read_fully(polylines(3), how), loaded(polylines(3), how));
        // Mixes a plain polyline with primitives that carry a line weight or a clip, which go to
        // the full reader. The count of points has to carry on across both ways of reading for the
        // messages to agree.
        const std::string mixed = drawing(R"({"type": "polyline", "points": [[1, 2], [3, 4]], "line_weight": 2},
                                             {"type": "polyline", "points": [[1, 2], [3, 4]]},
                                             {"type": "point", "position": [0, 0], "clip": [[[0, 0], [1, 0], [1, 1]]]})");
        EXPECT_EQ(read_fully(mixed, how), loaded(mixed, how));
    }
}

TEST(DrawingScan, ReadsTheImagesOfTheDrawingsFolder) {
    testing::Temp_Folder folder;
    testing::write_gray_png(folder / "g.png", 2, 2, {0, 80, 160, 255});
    const std::string text =
        drawing(R"({"type": "polyline", "points": [[0, 0]]}, {"type": "shared_image", "file": "g.png", "position": [0, 9]},
                   {"type": "rgb_image", "file": "g.png", "position": [0, 20], "size": [4, 4]})");
    const std::string scan = outcome([&] { return load_drawing(text, "d.json", folder.path()).primitives; });
    const std::string full = outcome([&] {
        // Units and resolution are given directly: the text names no units and its coordinates are
        // whole dots, so no resolution is needed.
        return read_primitives(text, "d.json", Folder_Image_Files(folder.path()), {}, {}, "dots", {});
    });
    EXPECT_EQ(full, scan);
    // Without this the test would pass if both readings failed to open the image with the same
    // message.
    EXPECT_EQ(std::string::npos, scan.find("error")) << scan;
}

TEST(DrawingScan, ScansTheUsualDrawingsWithoutTheFullReader) {
    // The units stand after the primitives here, so the scan depends on scanned_units having found
    // them beforehand.
    EXPECT_TRUE(scanned(R"({"primitives": [{"type": "polyline", "points": [[0, 0], [10, -20]]},
                                         {"type": "point", "position": [1, 2]}], "units": "dots"})"));
    EXPECT_TRUE(scanned(R"({"units": "mm", "primitives": [{"type": "polygon", "points": [[0, 0], [1.5, 0], [1, 1]]}]})"));
    // Other primitives are read by the full reader from their own text only.
    EXPECT_TRUE(scanned(drawing(R"({"type": "polyline", "points": [[0, 0]], "color": [1, 2, 3]})")));
    // A fraction in dots makes the scan give up, although 1.5 in millimetres is accepted above.
    EXPECT_FALSE(scanned(drawing(R"({"type": "polyline", "points": [[0, 0.5]]})")));
}

// The full reader asks every 65536 values; a primitive the scan gives to the full reader must
// not have it asked twice.
TEST(DrawingScan, AsksWhetherCancelledAsTheFullReaderDoes) {
    std::string list;
    for (int i = 0; i < 50000; ++i) list += std::string(i ? "," : "") + R"({"type": "point", "position": [1, 2], "color_index": 3})";
    const std::string text = drawing(list);  // 6 values a point
    int asked = 0;
    // Values are counted up to 300002, so the fourth question comes at 4 * 65536 = 262144, before
    // the end of the file. Answering yes there must stop the reading with Input_Cancelled, and the
    // count checked next shows that nothing asks again afterwards.
    EXPECT_THROW(load_drawing(text, "d.json", {}, {}, [&] { return ++asked == 4; }), Input_Cancelled);
    EXPECT_EQ(4, asked);
    asked = 0;
    // The answer is never yes, because the counter stays positive; the lambda just counts the
    // questions while the whole file is read.
    EXPECT_EQ(50000u, load_drawing(text, "d.json", {}, {}, [&] { return ++asked < 0; }).primitives.size());
    // Integer division gives 4, as a fifth question would need 327680 values. Counting the values
    // of each point twice would give about 600000 and so 9 questions.
    EXPECT_EQ(300002 / 65536, asked);
}

}  // namespace
}  // namespace trv8::input
