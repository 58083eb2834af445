/*
 * Each reader turns one JSON primitive into a Shape in the same order: the file name, position and
 * optional size are read, the file is decoded, pixels are charged to the drawing's budget in
 * `c.pixels`, and the result is placed. A shared image keeps the file's pixels at their own size
 * and is charged for those. A row image is resampled to its destination and is charged for that
 * size instead. Decoding failures leave as Input_Error, naming the primitive and the file.
 */
#include "image_shapes.h"

#include <array>
#include <optional>
#include <type_traits>

#include "configuration_objects.h"
#include "image_file.h"
#include "image_rows.h"
#include "json_values.h"

namespace trv8::input {

namespace {

// Where a primitive's image comes from and goes, read before the file is decoded.
struct Image_Request {
    std::string file;  // as the drawing names it
    HT_DCI_Point position;
    // Empty when the drawing gives no size; the file's own pixel counts then serve as device
    // pixels.
    std::optional<std::array<int, 2>> size;
};

// `max` bounds the destination size in device pixels.
Image_Request image_request(const Json_Node& p, const Shape_Context& c, int max) {
    Image_Request request{p.member("file").non_empty_text(), dci_point(p.member("position"), c.scale), std::nullopt};
    if (auto size = p.find("size")) {
        // Two elements are demanded before either is read; the unit only changes the wording of
        // the message.
        size->expect_array(2, 2, c.scale.dots ? "[width, height] in device pixels" : "[width, height] of numbers");
        request.size = {static_cast<int>(scaled_length(size->element(0), c.scale.x, c.scale.dots, 1, max)),
                        static_cast<int>(scaled_length(size->element(1), c.scale.y, c.scale.dots, 1, max))};
    }
    return request;
}

// The destination: the requested size, else the file's own.
Image_Placement placement(const Image_Request& request, int file_width, int file_height) {
    // A 400 x 300 file with size [800, 600] in dots covers 800 x 600 device pixels; without a size
    // it covers 400 x 300.
    if (request.size) return {request.position, (*request.size)[0], (*request.size)[1]};
    return {request.position, file_width, file_height};
}

// Opens and decodes the request's file; a failure becomes the primitive's error, naming the file.
template <class Pixels>
Pixels decoded_pixels(const Json_Node& p, const Shape_Context& c, std::string_view type, const Image_Request& request) {
    int max = c.limits.max_image_dimension;
    try {
        Open_File file = c.images.open(request.file);
        // The choice has to be made at compile time, because the two decoders return different
        // types and only one fits the return type.
        if constexpr (std::is_same_v<Pixels, Index_Pixels>) return read_index_pixels(file.get(), max, c.limits.held_image_pixels);
        else return read_rgba_pixels(file.get(), max, c.limits.held_image_pixels);
    } catch (const Image_Error& error) {
        throw Input_Error(p.source() + ": " + p.path() + " (" + std::string(type) + "): " +
                          c.images.shown_name(request.file) + ": " + error.what());
    }
}

// A large file's pixels spooled row by row, when its format allows (image_file.h).
std::optional<Spooled_Pixels> spooled_pixels(const Json_Node& p, const Shape_Context& c, const Image_Request& request) {
    try {
        // This handle closes on return, so when nothing is spooled decoded_pixels opens the file
        // afresh and starts at its beginning.
        Open_File file = c.images.open(request.file);
        // Nothing comes back for a file small enough to hold in memory: with the default limit a
        // 2000 x 2000 JPEG (4,000,000 pixels) is held, while one of 2001 x 2000 is spooled.
        return read_spooled_pixels(file.get(), c.limits.max_image_dimension, c.limits.held_image_pixels);
    } catch (const Image_Error& error) {
        throw Input_Error(p.source() + ": " + p.path() + " (" + std::string(Shared_Image::type_name) + "): " +
                          c.images.shown_name(request.file) + ": " + error.what());
    }
}

}  // namespace

Shape read_shared_image(const Json_Node& p, Shape_Context& c) {
    Image_Request request = image_request(p, c, c.limits.max_shared_image_size);
    auto image = created(HT_Make<HT_Shared_Image>());  // the host's defaults, then the keys given
    if (auto v = p.find("transparent")) image->transparent = v->boolean();
    if (auto v = p.find("bitonal")) image->bitonal = v->boolean();
    if (auto v = p.find("kind")) image->kind = v->int32();
    if (auto v = p.find("two_color_marker")) image->two_color_marker = v->int32();
    if (auto v = p.find("format_code")) image->format_code = v->int32();
    if (auto v = p.find("image_color")) {
        HT_RGB32 color = rgb_color(*v);
        // Copied member by member, since image_color takes red first while HT_RGB32 stores blue
        // first.
        image->image_color[0] = color.r, image->image_color[1] = color.g, image->image_color[2] = color.b;
    }
    if (auto spooled = spooled_pixels(p, c, request)) {
        // A spooled picture counts in full, although its pixels lie in a temporary file. The
        // factors are widened first so that the product is formed in 64 bits.
        c.pixels.take(std::uint64_t(spooled->width) * std::uint64_t(spooled->height), p);
        Image_Placement place = placement(request, spooled->width, spooled->height);
        set_image_rows(*image, std::move(*spooled), place);
        return Shared_Image{place.position, image};
    }
    auto pixels = decoded_pixels<Rgba_Pixels>(p, c, Shared_Image::type_name, request);
    c.pixels.take(pixels.pixels.size(), p);
    Image_Placement place = placement(request, pixels.width, pixels.height);
    set_image_pixels(*image, std::move(pixels), place);
    return Shared_Image{place.position, image};
}

namespace {

// The destination of a row image, its pixels taken from the budget before its rows are made.
Image_Placement row_placement(const Json_Node& p, Shape_Context& c, const Image_Request& request, int file_width,
                              int file_height) {
    Image_Placement place = placement(request, file_width, file_height);
    // The decoded file is not charged here, only the destination: a 100 x 100 file drawn at 5000 x
    // 4000 takes 20,000,000 pixels. One image of 20000 x 20000 uses up the whole default budget.
    c.pixels.take(std::uint64_t(place.width) * std::uint64_t(place.height), p);
    return place;
}

}  // namespace

Shape read_index_image(const Json_Node& p, Shape_Context& c) {
    Image_Request request = image_request(p, c, c.limits.max_image_dimension);
    auto pixels = decoded_pixels<Index_Pixels>(p, c, Index_Image::type_name, request);
    // row_placement runs while the arguments are evaluated, so the budget is charged before
    // index_rows builds anything.
    return Index_Image{index_rows(pixels, row_placement(p, c, request, pixels.width, pixels.height)),
                       std::make_shared<const std::array<HT_RGB32, 256>>(index_colors(pixels))};
}

Shape read_rgb_image(const Json_Node& p, Shape_Context& c) {
    Image_Request request = image_request(p, c, c.limits.max_image_dimension);
    auto pixels = decoded_pixels<Rgba_Pixels>(p, c, RGB_Image::type_name, request);
    return RGB_Image{rgb_rows(pixels, row_placement(p, c, request, pixels.width, pixels.height))};
}

// The file is decoded in full colour and only then reduced to bits. The budget counts pixels, not
// bytes: a 4000 x 1000 destination takes 4,000,000 from it, though its rows need 500 bytes each.
Shape read_bitonal_image(const Json_Node& p, Shape_Context& c) {
    Image_Request request = image_request(p, c, c.limits.max_image_dimension);
    auto pixels = decoded_pixels<Rgba_Pixels>(p, c, Bitonal_Image::type_name, request);
    return Bitonal_Image{bitonal_rows(pixels, row_placement(p, c, request, pixels.width, pixels.height))};
}

}  // namespace trv8::input
