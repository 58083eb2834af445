#pragma once
// The drawing file: JSON that lists the primitives of one picture in device dots, millimetres or
// inches (read into device coordinates), and the player that hands them to a renderer's drawing
// actions. The vocabulary is documented in docs/drawing.md.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/geometry.h"
#include "host/image.h"
#include "host/renderer.h"
#include "host/rendition.h"
#include "input/input_error.h"

namespace trv8::input {

struct Polyline {
    static constexpr std::string_view type_name = "polyline";
    std::vector<HT_DCI_Point> points;
};
struct Polygon {
    static constexpr std::string_view type_name = "polygon";
    std::vector<HT_DCI_Point> points;
};
struct Polygon_Float {
    static constexpr std::string_view type_name = "polygon_float";
    std::vector<HT_Point> points;
};
struct Triangle_Strip {
    static constexpr std::string_view type_name = "triangle_strip";
    std::vector<HT_DCI_Point> points;
};
struct Elliptical_Arc {
    static constexpr std::string_view type_name = "elliptical_arc";
    HT_DCI_Point center, radii;
    double start = 0, end = 0, rotation = 0;  // radians
};
struct Dot {
    static constexpr std::string_view type_name = "point";
    HT_DCI_Point position;
};
struct Shared_Image {
    static constexpr std::string_view type_name = "shared_image";
    HT_DCI_Point position;  // the image's top-left pixel
    HT_Smart_Pointer<HT_Shared_Image> image;
};
// Pre-converted rows, top row first, as the row-image actions take them: the first corner is
// the top-left pixel, the second the bottom-right one.
struct Image_Rows {
    HT_DCI_Point first, second;
    int row_bytes = 0;
    std::vector<std::uint8_t> rows;
};
struct Index_Image : Image_Rows {  // one 8-bit value per pixel
    static constexpr std::string_view type_name = "index_image";
    // The colour each value stands for in the file (gray levels, or the file's palette with
    // black past its end). The values are the file's, not the renderer's palette indices: the
    // player converts them for the renderer it plays on. Held apart, so that every primitive of
    // a drawing does not carry an index image's kilobyte.
    std::shared_ptr<const std::array<HT_RGB32, 256>> colors;
};
struct RGB_Image : Image_Rows {  // one HT_RGB32 per pixel
    static constexpr std::string_view type_name = "rgb_image";
};
struct Bitonal_Image : Image_Rows {  // one bit per pixel, most significant first, 1 = black
    static constexpr std::string_view type_name = "bitonal_image";
};

using Shape = std::variant<Polyline, Polygon, Polygon_Float, Triangle_Strip, Elliptical_Arc, Dot, Shared_Image,
                           Index_Image, RGB_Image, Bitonal_Image>;

// The drawing file's name of a shape's type ("polyline", "rgb_image", ...): the type_name of
// its alternative.
std::string_view type_name(const Shape& shape);

struct Primitive {
    Shape shape;
    HT_Rendition_Attributes rendition;
    std::optional<HT_RGB32> explicit_color;  // the colour argument of polygon, arc and point actions
};

struct Drawing {
    std::string source_name;  // names the drawing in error messages
    std::vector<Primitive> primitives;
};

// What a drawing may hold, so that a mistaken file cannot exhaust memory.
struct Drawing_Limits {
    std::size_t max_points = 10'000'000;  // all points of all primitives and clip contours
    int max_image_dimension = 20000;      // pixels, of image files and of row images' destination sizes
    // A shared image's destination size. Drawn band by band from its picture, it takes no memory
    // for its size, so it may be as large as a raster row may be long: enough for a photo to
    // fill an A0 sheet at 600 dpi (19866 x 28087 dots).
    int max_shared_image_size = 30000;
    // All images' pixels as the drawing keeps them until it is plotted: a shared image's file,
    // a row image's destination. As many as one image of the largest size.
    std::uint64_t max_image_pixels = 400'000'000;
    // A shared image's file of more pixels than this is decoded row by row into a temporary
    // file and read back as bands ask for its rows, so that it takes a row of memory, not 4
    // bytes a pixel (16 MiB at this size). A row image's file of more pixels is decoded into a
    // temporary file too, and read into memory once all its rows are there.
    std::uint64_t held_image_pixels = 4'000'000;
    // Numbers, texts, lists and objects of the file, counted while it is parsed: a point is
    // three, so the points above fit with room for the rest.
    std::size_t max_values = 40'000'000;
};

// The device dots per inch, across and up, that a drawing in "mm" or "in" is scaled to; not
// known (0) where a drawing can only be in dots.
struct Drawing_Resolution {
    double x = 0, y = 0;
};

// Reads a drawing, in time and memory linear in its size; image files are found relative to
// `base_dir`. Throws Input_Error; throws Input_Cancelled once `cancelled` answers true (it is
// asked every so many values).
Drawing load_drawing(std::string_view json_text, const std::string& source_name,
                     const std::filesystem::path& base_dir, const Drawing_Limits& limits = {},
                     const std::function<bool()>& cancelled = {}, const Drawing_Resolution& resolution = {});

// The box, in device coordinates, that the primitives reach; `any` is false for no primitives.
struct Drawing_Extent {
    bool any = false;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
Drawing_Extent drawing_extent(const Drawing& drawing);

// Draws every primitive through the renderer's actions, in order. A primitive that ends in one
// of the host's standard routines this host cannot draw raises Input_Error naming the drawing,
// the primitive and the routine.
void play_drawing(const Drawing& drawing, HT_Renderer_Data& renderer);
// Draws one primitive through its action; a host standard routine this host cannot draw throws
// HT_Not_Supported.
void play_primitive(const Primitive& primitive, HT_Renderer_Data& renderer);

// The built-in sample drawing (data/sample_drawing.json): a small technical sheet of vector
// primitives, a colour photo and a bitonal scan inside the default configuration's printable
// area at 600 dots per inch. Its image files are built into the program with it.
std::string sample_drawing_json();
Drawing load_sample_drawing();

}  // namespace trv8::input
