// The standard routines for images: each converts its image into the pre-converted form the
// renderer's colour system takes (indexed rows in colour system 0, RGB rows in 1, bitonal rows
// in 2) and hands it to that form's action, in strips of rows bounded by the band budget. A
// routine asked for the form it would produce cannot help, and says so.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "host/memory.h"
#include "host/standard_draw.h"

#include "image_device_order.h"
#include "image_row_forms.h"

namespace {

// A strip of converted rows in host memory.
class Strip {
public:
    explicit Strip(std::size_t bytes) : m_block(static_cast<std::uint8_t*>(HD_AllocateMemory(bytes))) {
        if (!m_block) throw std::bad_alloc();
    }
    ~Strip() { HD_ReleaseMemory(m_block); }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;
    std::uint8_t* data() { return m_block; }

private:
    std::uint8_t* m_block;
};

// Where converted rows go: the colour system's image action, with rows top first; the first
// corner is the top-left pixel, the second the bottom-right one.
struct Target {
    HT_Renderer_Data& renderer;
    const HT_Rendition& rendition;
    Row_Form form;

    std::size_t row_bytes(std::int32_t pixels) const { return form_row_bytes(form, pixels); }
    Row_Writer writer() const {
        const HT_Renderer_Options& o = renderer.current_renderer_options();
        return Row_Writer(form, o.palette(), o.bitonal_format());
    }
    void draw(const HT_DCI_Point& first, const HT_DCI_Point& second, std::size_t bytes, const std::uint8_t* rows) {
        const int n = static_cast<int>(bytes);
        const void* data = rows;
        switch (form) {
            case Row_Form::indexed:
                renderer.draw<HT_ACTION_DCI_INDEXED_IMAGE>(rendition, first, second, n, data);
                break;
            case Row_Form::rgb: renderer.draw<HT_ACTION_DCI_RGB_IMAGE>(rendition, first, second, n, data); break;
            case Row_Form::bitonal:
                renderer.draw<HT_ACTION_DCI_BITONAL_IMAGE>(rendition, first, second, n, data,
                                                           renderer.current_renderer_options().bitonal_format());
                break;
        }
    }
};

// The target of the renderer's colour system; `routine` names the caller when this host cannot
// write the bitonal format the renderer wants.
Target target_of(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const char* routine) {
    const HT_Renderer_Options& o = renderer.current_renderer_options();
    Target target{renderer, rendition, form_of_color_system(o.color_system())};
    if (target.form == Row_Form::bitonal && !known_bitonal_format(o.bitonal_format())) throw HT_Not_Supported(routine);
    return target;
}

std::int32_t strip_rows(std::size_t row_bytes) {
    std::size_t rows = HT_Image_Band_Budget / (row_bytes ? row_bytes : 1);
    return static_cast<std::int32_t>(rows < 1 ? 1 : rows > 32000 ? 32000 : rows);
}

// Pre-converted rows of one form, converted strip by strip into the target's form.
void convert_rows(Target target, Row_Reader reader, const HT_DCI_Point& first, const HT_DCI_Point& second,
                  int row_bytes, const void* rows) {
    const std::int32_t width = std::abs(first.x - second.x) + 1, height = first.y - second.y + 1;
    if (height <= 0 || !rows) return;
    const std::size_t out_bytes = target.row_bytes(width);
    const std::int32_t per_strip = strip_rows(out_bytes);
    Strip strip(out_bytes * static_cast<std::size_t>(per_strip));
    std::vector<HT_RGB32> colors(static_cast<std::size_t>(width));
    Row_Writer writer = target.writer();
    const auto* in = static_cast<const std::uint8_t*>(rows);
    for (std::int32_t top = 0; top < height; top += per_strip) {
        const std::int32_t count = std::min(per_strip, height - top);
        for (std::int32_t i = 0; i < count; ++i) {
            reader.read(in + static_cast<std::size_t>(top + i) * static_cast<std::size_t>(row_bytes), width,
                        colors.data());
            writer.write(colors.data(), width, strip.data() + static_cast<std::size_t>(i) * out_bytes);
        }
        target.draw({first.x, first.y - top, first.z}, {second.x, first.y - top - count + 1, second.z}, out_bytes,
                    strip.data());
    }
}

HT_DCI_Point rounded(const HT_Point& p) {
    return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y)),
            static_cast<std::int32_t>(std::lround(p.z))};
}

// The rendition's clip contour as an image request carries it.
struct Request_Clip {
    std::vector<HT_DCI_Point> points;
    std::vector<std::int32_t> sizes;
    explicit Request_Clip(const HT_Contour_Set_Data* clip) {
        if (!clip) return;
        for (const auto& contour : clip->contours()) {
            points.insert(points.end(), contour.begin(), contour.end());
            sizes.push_back(static_cast<std::int32_t>(contour.size()));
        }
    }
    HT_Image_Clip view() const {
        return {points.empty() ? nullptr : points.data(), static_cast<std::int32_t>(sizes.size()), sizes.data()};
    }
};

// A shared image's grid rows as colours, from its own conversion service, strip by strip from
// the top. The service answers in device order (image_device_order.h): a strip's grid rows are
// asked for as the request rows they turn into, and read back bottom first, each from its right
// end.
void convert_shared_image(Target target, const HT_DCI_Point& position, const HT_Shared_Image& image) {
    HT_Image_Request request;
    request.source = {image.source_x0, image.source_y0, image.source_x1, image.source_y1};
    if (request.source.x1 < request.source.x0 || request.source.bottom < request.source.top) return;
    const std::int32_t width = request.source.x1 - request.source.x0 + 1;
    request.image_colors = image.color_table.get();
    request.conversion = HT_IMAGE_TRUE_COLOR;
    request.image_options = image.conversion_options;
    request.depth = HT_IMAGE_DEPTH_COLOR;
    request.a.color = request.key.color = HT_RGB32::rgb(255, 255, 255);
    auto component = [&](int i) { return static_cast<std::uint8_t>(image.image_color[i]); };
    request.b.color = HT_RGB32::rgb(component(0), component(1), component(2));
    std::memcpy(request.transform, image.transform, sizeof request.transform);
    const Request_Clip clip(target.rendition.clip_contour());
    request.clip = clip.view();
    request.origin = position;
    request.destination.x0 = request.source.x0, request.destination.x1 = request.source.x1;
    const Image_Device_Order order(image);

    const std::size_t out_bytes = target.row_bytes(width);
    const std::int32_t per_strip =
        std::min(strip_rows(out_bytes), strip_rows(HT_Image_Row_Bytes(request.depth, width)));
    Strip strip(out_bytes * static_cast<std::size_t>(per_strip));
    std::vector<HT_RGB32> colors(static_cast<std::size_t>(width));
    Row_Writer writer = target.writer();
    // 64-bit rows: a rectangle ending near the largest row must not wrap the loop around.
    for (std::int64_t top = image.source_y0; top <= image.source_y1; top += per_strip) {
        const std::int64_t bottom = std::min<std::int64_t>(top + per_strip - 1, image.source_y1);
        // Within the source rectangle the turned rows are grid rows again.
        request.source.top = request.destination.top = static_cast<std::int32_t>(order.grid_row(bottom));
        request.source.bottom = request.destination.bottom = static_cast<std::int32_t>(order.grid_row(top));
        image.busy = true;
        const HT_Image_Band* band = image.fetch_band(image, request, image.service_data);
        image.busy = false;
        if (!band) return;
        if (band->failed) {
            image.release_band(image, band, image.service_data);
            return;
        }
        // A band never fills more of the strip than was asked for; its rows climb from `bottom`.
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(band->count, bottom - top + 1));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint8_t* row = band->row(count - 1 - i);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t at = width - 1 - x;  // grid column x0 + x
                colors[static_cast<std::size_t>(x)] = row && at < band->row_pixels
                                                          ? HT_RGB32::rgb(row[4 * at], row[4 * at + 1], row[4 * at + 2])
                                                          : HT_RGB32::rgb(255, 255, 255);
            }
            writer.write(colors.data(), width, strip.data() + static_cast<std::size_t>(i) * out_bytes);
        }
        const HT_DCI_Point first{position.x + image.source_x0,
                                 static_cast<std::int32_t>(position.y - (bottom - count + 1)), position.z};
        const HT_DCI_Point second{position.x + image.source_x1, static_cast<std::int32_t>(position.y - bottom),
                                  position.z};
        image.release_band(image, band, image.service_data);
        if (count > 0) target.draw(first, second, out_bytes, strip.data());
    }
}

}  // namespace

void HD_Standard_Draw_DC_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_Point& position,
                               const HT_Shared_Image& image) {
    renderer.draw<HT_ACTION_DCI_IMAGE>(rendition, rounded(position), image);
}

void HD_Standard_Draw_DCI_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_DCI_Point& position,
                                const HT_Shared_Image& image) {
    convert_shared_image(target_of(renderer, rendition, "HD_Standard_Draw_DCI_Image"), position, image);
}

void HD_Standard_Draw_DC_RGB_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_Point& first,
                                   const HT_Point& second, int row_bytes, const void* rows) {
    renderer.draw<HT_ACTION_DCI_RGB_IMAGE>(rendition, rounded(first), rounded(second), row_bytes, rows);
}

void HD_Standard_Draw_DCI_RGB_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                    const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                    const void* rows) {
    Target target = target_of(renderer, rendition, "HD_Standard_Draw_DCI_RGB_Image");
    if (target.form == Row_Form::rgb) throw HT_Not_Supported("HD_Standard_Draw_DCI_RGB_Image");
    convert_rows(target, Row_Reader(Row_Form::rgb, nullptr, {}), first, second, row_bytes, rows);
}

void HD_Standard_Draw_DC_Indexed_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition, const HT_Point& first,
                                       const HT_Point& second, int row_bytes, const void* rows) {
    renderer.draw<HT_ACTION_DCI_INDEXED_IMAGE>(rendition, rounded(first), rounded(second), row_bytes, rows);
}

void HD_Standard_Draw_DCI_Indexed_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                        const void* rows) {
    Target target = target_of(renderer, rendition, "HD_Standard_Draw_DCI_Indexed_Image");
    if (target.form == Row_Form::indexed) throw HT_Not_Supported("HD_Standard_Draw_DCI_Indexed_Image");
    const HT_Palette* palette = renderer.current_renderer_options().palette();
    convert_rows(target, Row_Reader(Row_Form::indexed, palette, {}), first, second, row_bytes, rows);
}

void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                                        const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                                        const void* rows, HT_Bitonal_Format format) {
    Target target = target_of(renderer, rendition, "HD_Standard_Draw_DCI_Bitonal_Image");
    const bool same =
        target.form == Row_Form::bitonal && format == renderer.current_renderer_options().bitonal_format();
    if (same || !known_bitonal_format(format)) throw HT_Not_Supported("HD_Standard_Draw_DCI_Bitonal_Image");
    convert_rows(target, Row_Reader(Row_Form::bitonal, nullptr, format), first, second, row_bytes, rows);
}
