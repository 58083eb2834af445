#pragma once
// Images the host hands to drivers: shared images (converted by the host's image service on
// request) and the bitonal format of pre-converted bitonal rows.
//
// A shared image is drawn on a grid of width x height device pixels, row 0 at the top. Its
// picture (`pixels`, pixel_width x pixel_height, RGBA) is fitted onto that grid and then moved
// by `transform`. Drivers ask the image service for bands of rows converted into a pixel format
// they name (docs/raster.md). The service counts the source rectangle in device order, the order
// the plotter lays a raster down: request row y0 is the rectangle's bottom grid row and request
// column x0 its right grid column; rows climb and pixels run leftwards from there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/geometry.h"
#include "host/object.h"
#include "host/palette.h"

struct HT_Bitonal_Format {
    std::int32_t code = 2;
    friend bool operator==(const HT_Bitonal_Format&, const HT_Bitonal_Format&) = default;
};

// Bitonal row formats the host converts between. Every format packs eight pixels a byte.
enum HT_Bitonal_Code : std::int32_t {
    HT_BITONAL_WHITE_BITS = 1,  // leftmost pixel in the most significant bit, 1 = white
    HT_BITONAL_INK_BITS = 2,    // leftmost pixel in the most significant bit, 1 = black
    HT_BITONAL_INK_LSB = 3,     // leftmost pixel in the least significant bit, 1 = black
};

// --- The image service: what a driver asks for and what it gets back -----------------------

// The conversion a request asks for.
enum HT_Image_Conversion : std::int32_t {
    HT_IMAGE_TWO_COLOR = 0,   // ink or not
    HT_IMAGE_INDEXED = 1,     // palette indices
    HT_IMAGE_TRUE_COLOR = 3,  // colours
};

// Output depth codes, each a row format. "Nothing" is a pixel outside the picture, outside the
// clip polygon or transparent.
enum HT_Image_Depth : std::int32_t {
    HT_IMAGE_DEPTH_BITS = 1,       // a bit a pixel, the row's first in the most significant bit; 1 = ink
    HT_IMAGE_DEPTH_TWO_INDEX = 2,  // a byte a pixel: index B for ink, A for paper, 0 for nothing
    HT_IMAGE_DEPTH_INDEX = 8,      // a byte a pixel: the palette index, 0 for nothing
    HT_IMAGE_DEPTH_COLOR = 32,     // four bytes a pixel: red, green, blue, then 255, or 0 for nothing
};

// Why a band failed.
enum HT_Image_Error : std::int32_t {
    HT_IMAGE_OK = 0,
    HT_IMAGE_NO_MEMORY = 1,    // the host could not store the band
    HT_IMAGE_BAD_REQUEST = 2,  // an unknown conversion or depth, a reversed rectangle, a band over budget
    HT_IMAGE_NOT_BUSY = 3,     // the image was not marked busy for the fetch
};

// The most bytes one band may hold.
inline constexpr std::size_t HT_Image_Band_Budget = 5120000;

// A request's step as a whole number of grid rows and columns (at least 1).
inline std::int32_t HT_Image_Step(double step) { return step < 2 ? 1 : static_cast<std::int32_t>(step); }
// How many of `count` rows or columns a step takes: the first, then every step-th.
inline std::int32_t HT_Image_Stepped(std::int32_t count, double step) {
    std::int32_t s = HT_Image_Step(step);
    return count <= 0 ? 0 : (count + s - 1) / s;
}
// Bytes of one converted row of `pixels` at a depth, rounded up to a multiple of 4.
inline std::size_t HT_Image_Row_Bytes(std::int32_t depth, std::int32_t pixels) {
    std::size_t n = pixels < 0 ? 0 : static_cast<std::size_t>(pixels);
    std::size_t bytes = depth == HT_IMAGE_DEPTH_BITS ? (n + 7) / 8 : depth == HT_IMAGE_DEPTH_COLOR ? 4 * n : n;
    return (bytes + 3) / 4 * 4;
}

// Grid rows and columns, inclusive at both ends.
struct HT_Image_Rect {
    std::int32_t x0 = 0, top = 0, x1 = -1, bottom = -1;
};

// An index or a colour, as the request's depth reads it.
struct HT_Image_Value {
    std::int32_t index = 0;
    HT_RGB32 color{0, 0, 0, 0};
};

// The clip polygon of a request, in device coordinates (even-odd rule).
struct HT_Image_Clip {
    const HT_DCI_Point* points = nullptr;  // every contour's points, one contour after another
    std::int32_t contour_count = 0;
    const std::int32_t* contour_sizes = nullptr;  // points of each contour
};

struct HT_Image_Request {
    HT_Image_Rect source;                      // the rows and columns to convert, in device order
    HT_Image_Rect destination;                 // where they land; the service takes `source`
    const HT_Palette* image_colors = nullptr;  // the image's colour table
    std::int32_t conversion = HT_IMAGE_TWO_COLOR;
    std::int32_t version = 3;         // the request layout; 3 is this one
    std::uint16_t image_options = 0;  // copied from the image
    std::int32_t depth = HT_IMAGE_DEPTH_BITS;
    // Depth 2: a.index for paper, b.index for ink. Depth 32: a.color is the paper a
    // translucent pixel is laid over, key.color is written for nothing, b.color is the ink of
    // a two-level picture (kind 0).
    HT_Image_Value a, key, b;
    std::int32_t transparent_index = -1;  // -1: none; else the index written for nothing at depth 8
    const HT_Palette* palette = nullptr;  // depth 8: the palette the pixels are matched against
    double step = 1;                      // rows and columns are taken at this interval
    double transform[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // copied from the image
    bool deliver_palette = false;                                // the service chooses the palette and answers it
    HT_Image_Clip clip;                                          // no points: no clip
    HT_DCI_Point origin;                                         // the device point of grid pixel (0, 0), for the clip
};

// One converted band: rows source.top to source.bottom of the request. Only the rows the
// step takes hold data: band rows first_row, first_row + step, ..., counted from the band's
// first row; the phase runs from the image's first source row, so bands of any size join up.
struct HT_Image_Band {
    bool failed = false;
    std::int32_t error = HT_IMAGE_OK;
    std::int32_t count = 0;  // rows of the band, taken or not
    std::int32_t first_row = 0;
    std::int32_t step = 1;
    std::int32_t row_pixels = 0;  // pixels of each converted row
    std::size_t row_bytes = 0;    // from one converted row to the next
    const std::uint8_t* data = nullptr;
    const HT_Palette* palette = nullptr;  // the chosen palette, when the request asked for it

    // Band row i, or null when the step does not take it.
    const std::uint8_t* row(std::int32_t i) const {
        if (!data || i < first_row || i >= count || (i - first_row) % step != 0) return nullptr;
        return data + static_cast<std::size_t>((i - first_row) / step) * row_bytes;
    }
};

class HT_Shared_Image;
class HT_Image_Band_Storage;
using HT_Image_Band_Fetch = const HT_Image_Band* (*)(const HT_Shared_Image& image, const HT_Image_Request& request,
                                                     void* user_data);
using HT_Image_Band_Release = void (*)(const HT_Shared_Image& image, const HT_Image_Band* band, void* user_data);

// The host's own conversion service, converting from the image's pixels. It answers null only
// when it cannot even report a failure.
const HT_Image_Band* HT_Convert_Image_Band(const HT_Shared_Image& image, const HT_Image_Request& request,
                                           void* user_data);
void HT_Release_Image_Band(const HT_Shared_Image& image, const HT_Image_Band* band, void* user_data);

// Image kinds, by the picture's nature.
enum HT_Image_Kind : std::int32_t {
    HT_IMAGE_KIND_TWO_LEVEL = 0,
    HT_IMAGE_KIND_INDEXED = 1,
    HT_IMAGE_KIND_GRAY = 2,
    HT_IMAGE_KIND_COLOR = 3,
};

// A picture's rows kept outside the image (a picture too large to hold, see picture_spool.h):
// any row, in any order, from any thread.
class HT_Picture_Source {
public:
    virtual ~HT_Picture_Source() = default;
    // Copies row y (top first) of `width` pixels to `out`; false when the row cannot be had.
    virtual bool read_row(std::int32_t y, HT_RGB32* out) = 0;
};

// A host image: RGBA pixels, top row first, with the attributes drivers decide on.
class HT_Shared_Image : public HT_Counted {
public:
    std::int32_t format_code = 8;
    std::int32_t width = 0, height = 0;           // device pixels of the destination
    std::int32_t source_x0 = 0, source_y0 = 0;    // source rectangle: the grid rows and columns
    std::int32_t source_x1 = -1, source_y1 = -1;  // drivers convert, inclusive
    std::int32_t kind = 3;
    bool bitonal = false;
    bool transparent = false;
    std::int32_t two_color_marker = 0;
    std::int32_t image_color[3] = {0, 0, 0};
    std::int32_t pixel_width = 0, pixel_height = 0;  // of the picture
    std::vector<HT_RGB32> pixels;                    // the picture, unless it has a source
    std::shared_ptr<HT_Picture_Source> picture_source;  // the picture's rows, `pixels` then empty

    // Where the fitted picture lands on the grid: grid point = transform x fitted point.
    double transform[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    HT_Smart_Pointer<HT_Palette> color_table;  // of an indexed picture; none for RGBA pictures
    std::uint16_t conversion_options = 0;      // passed through to the service
    // The conversion service and its user data; set while a fetch is running.
    HT_Image_Band_Fetch fetch_band = HT_Convert_Image_Band;
    HT_Image_Band_Release release_band = HT_Release_Image_Band;
    void* service_data = nullptr;
    mutable bool busy = false;
    // The host's service keeps its band storage here between bands, for as long as the image.
    mutable std::shared_ptr<HT_Image_Band_Storage> band_storage;
};
