// Image actions: shared images (converted band by band by the host) and pre-converted index,
// RGB and bitonal rows, sent as they come, last row first and mirrored.
#include <cstdlib>
#include <cstring>

#include "driver/hpgl2_driver.h"
#include "driver/primitive_support.h"
#include "driver/row_mirror.h"
#include "host/standard_draw.h"

void HPGL2_Driver::draw_shared_image(const HT_Rendition& rendition, const HT_DCI_Point& position,
                                     const HT_Shared_Image& image) {
    const HT_DCI_Point first = plot_point(*this, position);
    const HT_DCI_Point second{first.x - image.width + 1, position.y - image.height + 1, position.z};
    if (image.format_code == 8)
        image_dispatch(rendition, first, second, image);
    else
        HD_Standard_Draw_DCI_Image(*this, rendition, position, image);
    // The raster leaves the pen and its colour unknown to vector output.
    m_attributes.rendition_pen = -1;
    m_attributes.pen1_color = HT_RGB32{0, 0, 0, 0};
}

namespace {

enum class Row_Kind { index, rgb, bitonal };

// The pixels of a row as the action states them, never more than the row holds.
std::int32_t row_pixels(Row_Kind kind, std::int32_t width, int row_bytes) {
    const std::int64_t held = kind == Row_Kind::rgb       ? row_bytes / 4
                              : kind == Row_Kind::bitonal ? 8LL * row_bytes
                                                          : row_bytes;
    return static_cast<std::int32_t>(width < held ? width : held);
}

// Row `from` mirrored into `to`: the first `pixels` pixels in reverse order; RGB pixels become
// three bytes of red, green and blue.
void mirror_row(Row_Kind kind, const std::uint8_t* from, std::int32_t pixels, std::uint8_t* to) {
    const std::size_t n = static_cast<std::size_t>(pixels);
    switch (kind) {
        case Row_Kind::index: mirror_row_pixels(from, pixels, 8, to); break;
        case Row_Kind::rgb:
            for (std::size_t k = 0; k < n; ++k) {
                HT_RGB32 c;
                std::memcpy(&c, from + 4 * (n - 1 - k), sizeof c);
                to[3 * k] = c.r, to[3 * k + 1] = c.g, to[3 * k + 2] = c.b;
            }
            break;
        case Row_Kind::bitonal: mirror_row_pixels(from, pixels, 1, to); break;
    }
}

// The raster of pre-converted rows: begun at the image's lower right corner in plot
// coordinates, as a shared image is, rows from the last to the first, each mirrored; cancellation
// asked after each row.
void send_preconverted(HPGL2_Driver& d, const HT_Rendition& rendition, Row_Kind kind, const HT_DCI_Point& first,
                       const HT_DCI_Point& second, int row_bytes, const void* rows) {
    const std::int32_t width = std::abs(first.x - second.x) + 1, height = first.y - second.y + 1;
    if (!rows || height <= 0 || row_bytes <= 0) return;
    const HT_DCI_Point lower_right = plot_point(d, {first.x > second.x ? first.x : second.x, second.y, first.z});
    d.move_pen_up(lower_right.x, lower_right.y);
    // Rows have no transparency: only a clip contour merges them, as it does a shared image.
    d.m_raster.merge = rendition.clip_contour() != nullptr;
    d.begin_raster(width, height, d.destination_width(width), d.destination_height(height), d.m_resolution[0]);
    if (kind == Row_Kind::index) d.load_raster_colors(d.image_source_palette());
    if (!d.allocate_row_buffers(static_cast<std::size_t>(row_bytes))) return d.end_raster();
    const std::int32_t pixels = row_pixels(kind, width, row_bytes);
    std::uint8_t* buffer = d.m_raster.row_buffer.data();
    const auto* data = static_cast<const std::uint8_t*>(rows);
    for (std::int32_t r = height - 1; r >= 0; --r) {
        mirror_row(kind, data + static_cast<std::size_t>(r) * static_cast<std::size_t>(row_bytes), pixels, buffer);
        switch (kind) {
            case Row_Kind::index: d.send_raster_row(pixels, buffer, 8, 0, 0, 0); break;
            case Row_Kind::rgb: d.send_raster_row(pixels, buffer, 24, 0, 0, 0); break;
            case Row_Kind::bitonal: d.send_raster_row((pixels + 7) / 8, buffer, 1, 0, 0, 0); break;
        }
        if (d.is_cancelled()) {
            d.free_row_buffers();
            d.end_raster();
            d.abort_job();
            return;
        }
    }
    d.free_row_buffers();
    d.end_raster();
}

}  // namespace

void HPGL2_Driver::draw_index_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                    const HT_DCI_Point& second, int row_bytes, const void* rows) {
    send_preconverted(*this, rendition, Row_Kind::index, first, second, row_bytes, rows);
}

void HPGL2_Driver::draw_rgb_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                  const HT_DCI_Point& second, int row_bytes, const void* rows) {
    send_preconverted(*this, rendition, Row_Kind::rgb, first, second, row_bytes, rows);
}

void HPGL2_Driver::draw_bitonal_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                      const HT_DCI_Point& second, int row_bytes, const void* rows,
                                      HT_Bitonal_Format format) {
    if (current_renderer_options().bitonal_format() != format) {
        HD_Standard_Draw_DCI_Bitonal_Image(*this, rendition, first, second, row_bytes, rows, format);
        return;
    }
    send_preconverted(*this, rendition, Row_Kind::bitonal, first, second, row_bytes, rows);
}

namespace {

HPGL2_Driver& driver_of(void* object) { return *static_cast<HPGL2_Driver*>(object); }

void index_image(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& first,
                 const HT_DCI_Point& second, int row_bytes, const void* rows) {
    driver_of(self).draw_index_image(r, first, second, row_bytes, rows);
}
void rgb_image(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& first,
               const HT_DCI_Point& second, int row_bytes, const void* rows) {
    driver_of(self).draw_rgb_image(r, first, second, row_bytes, rows);
}
void bitonal_image(void* self, HT_Renderer_Data&, const HT_Rendition& r, const HT_DCI_Point& first,
                   const HT_DCI_Point& second, int row_bytes, const void* rows, HT_Bitonal_Format format) {
    driver_of(self).draw_bitonal_image(r, first, second, row_bytes, rows, format);
}

}  // namespace

void HPGL2_Driver::install_index_image_action() { install_action<HT_ACTION_DCI_INDEXED_IMAGE>(this, index_image); }
void HPGL2_Driver::install_rgb_image_action() { install_action<HT_ACTION_DCI_RGB_IMAGE>(this, rgb_image); }
void HPGL2_Driver::install_bitonal_image_action() { install_action<HT_ACTION_DCI_BITONAL_IMAGE>(this, bitonal_image); }
