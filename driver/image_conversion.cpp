// The converters of shared images: the raster each begins, the palette and raster colour
// table it loads, and how each converted row of a band becomes a raster row.
#include <cmath>
#include <cstring>

#include "driver/hpgl2_driver.h"
#include "driver/image_converters.h"
#include "driver/image_job.h"

namespace {

// Turns a shared image into raster rows in one of three ways: two-colour, indexed or true colour.
// A converter fills the job's request through prepare_image_request, takes row buffers and hands
// run_image_bands a Band_Rows object, whose row method makes raster input from converted data. The
// two-colour and indexed row objects keep references to the job, so the job must outlive them.
// run_image_bands frees the buffers and ends the raster; a converter ends the raster itself when
// the buffers cannot be had.
constexpr HT_RGB32 white = HT_RGB32::rgb(255, 255, 255);
constexpr HT_RGB32 black = HT_RGB32::rgb(0, 0, 0);
constexpr std::size_t transparent_true_color_budget = HT_Image_Band_Budget / 10;

struct Rgb {
    int red, green, blue;
};
constexpr Rgb black_rgb{0, 0, 0};

Rgb image_color(const HT_Shared_Image& image) {
    const HT_RGB32 c = image_color_of(image);
    return {c.r, c.g, c.b};
}

// Columns of the source rectangle.
std::int32_t source_columns(const HT_Shared_Image& image) { return image.source_x1 - image.source_x0 + 1; }

// Pixels of the image's row buffer: the width rounded past the next multiple of 4, never less
// than the widest row a band can bring.
std::size_t row_buffer_pixels(const HT_Shared_Image& image) {
    const std::int32_t widest = image.width > source_columns(image) ? image.width : source_columns(image);
    // Widths 100 and 101 both give 104, so at least one pixel is spare. A negative width would
    // wrap to a huge size in the cast, hence the fixed 4.
    return widest < 0 ? 4 : static_cast<std::size_t>(widest - widest % 4 + 4);
}

// The raster of a shared image at P2: the scaled size, the whole destination.
void begin_image_raster(HPGL2_Driver& d, const Image_Job& job) {
    const double s = d.m_raster.step;
    const HT_Shared_Image& image = job.image;
    d.move_pen_up(job.second.x, job.second.y);
    // The step shrinks the raster but not its destination: at step 3 an image 100 pixels wide has
    // ceil(33.3) = 34 columns, spread over the destination of all 100. Rounding up keeps the last,
    // partial step.
    d.begin_raster(static_cast<std::int32_t>(std::ceil(image.width / s)),
                   static_cast<std::int32_t>(std::ceil(image.height / s)), d.destination_width(image.width),
                   d.destination_height(image.height), d.m_resolution[0]);
}

bool two_color_data(const HT_Image_Request& r) {
    return r.depth == HT_IMAGE_DEPTH_BITS || r.depth == HT_IMAGE_DEPTH_TWO_INDEX;
}

// A row of two-colour data (bits, or indices with `ink` for ink) as one-bit rows.
class Bit_Rows {
public:
    explicit Bit_Rows(const HT_Image_Request& r) : m_request(r) {}
    Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, Rgb color, std::uint8_t* buffer) const {
        const std::size_t bytes = (static_cast<std::size_t>(pixels) + 7) / 8;
        // Host bits skip this block and go out uncopied. Indices are packed into the cleared
        // buffer, and a row without data stays all zero, which paints nothing.
        if (!data || m_request.depth != HT_IMAGE_DEPTH_BITS) {
            std::memset(buffer, 0, bytes);
            for (std::int32_t k = 0; data && k < pixels; ++k)
                if (data[k] == m_request.b.index)
                    buffer[k >> 3] = static_cast<std::uint8_t>(buffer[k >> 3] | 0x80u >> (k & 7));
            data = buffer;
        }
        // The count of a one-bit row is in bytes, not pixels: 10 pixels make 2.
        return {static_cast<std::int32_t>(bytes), data, 1, color.red, color.green, color.blue};
    }

private:
    const HT_Image_Request& m_request;
};

// Index rows as they come, or white without data.
Raster_Row_Input index_row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t* buffer) {
    // Index 0 stands for white, the colour both the four-colour table and the indexed converter
    // give entry 0.
    if (!data) {
        std::memset(buffer, 0, static_cast<std::size_t>(pixels));
        data = buffer;
    }
    return {pixels, data, 8, 0, 0, 0};
}

// Picks the form of a two-colour row from the request's depth: bits stay one-bit rows in a single
// colour, indices go out as eight-bit rows that rely on the raster colour table. A two-level
// raster takes one-bit black rows in either case.
class Two_Color_Rows : public Band_Rows {
public:
    Two_Color_Rows(HPGL2_Driver& d, const Image_Job& job, bool four_colors, Rgb ink)
        : m_two_level(d.m_two_level_raster),
          m_bits(job.request),
          m_request(job.request),
          m_plain(!four_colors),
          m_ink(ink),
          m_foreground(d.m_two_level_raster ? black_rgb : image_color(job.image)) {}

    Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t* buffer) const override {
        if (m_request.depth == HT_IMAGE_DEPTH_BITS) {
            // Bits of an image of kind 0 take the foreground; of other kinds the ink of the
            // four-colour table.
            return m_bits.row(data, pixels, m_plain ? m_foreground : m_two_level ? black_rgb : m_ink, buffer);
        }
        if (m_two_level) return m_bits.row(data, pixels, black_rgb, buffer);
        return index_row(data, pixels, buffer);
    }

private:
    bool m_two_level;
    Bit_Rows m_bits;
    const HT_Image_Request& m_request;
    bool m_plain;
    Rgb m_ink, m_foreground;
};

// Makes one-bit, index or expanded RGB rows. The palette belongs to the converter and is held by
// reference, because first_band may still fill it after this object is built.
class Indexed_Rows : public Band_Rows {
public:
    Indexed_Rows(HPGL2_Driver& d, Image_Job& job, HT_Palette& palette)
        : m_d(d),
          m_job(job),
          m_palette(palette),
          m_bits(job.request),
          m_foreground(d.m_two_level_raster ? black_rgb : image_color(job.image)) {}

    void first_band(const HT_Image_Band& band) override {
        // Without image_palette the converter has already loaded the colours and begun the raster;
        // doing it here again would start a second one.
        if (!m_d.m_raster.image_palette) return;
        if (band.palette)
            for (int i = 1; i < HT_Palette::size; ++i) {
                const HT_Palette::Entry& e = band.palette->entry(i);
                // Entries the band's palette does not use are cleared, so that row and
                // load_raster_colors both see them as unused and make them black.
                if (e.use_count > 0)
                    m_palette.set_entry(i, e.color);
                else
                    m_palette.clear_entry(i);
            }
        m_palette.set_entry(0, white);
        m_d.load_raster_colors(&m_palette);
        begin_image_raster(m_d, m_job);
        // The colour table is loaded once per raster, so the requests for later bands no longer
        // ask for a palette.
        m_job.request.deliver_palette = false;
    }

    Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t* buffer) const override {
        if (two_color_data(m_job.request)) return m_bits.row(data, pixels, m_foreground, buffer);
        if (!m_d.m_raster.expand_to_rgb) return index_row(data, pixels, buffer);
        std::uint8_t* out = buffer;
        for (std::int32_t k = 0; k < pixels; ++k, out += 3) {
            const HT_Palette::Entry& e = m_palette.entry(data ? data[k] : 0);
            // Unused entries become black, as in the raster colour table, so a pixel has the same
            // colour whether the row is expanded or sent as indices.
            const HT_RGB32 c = !data ? white : e.use_count > 0 ? e.color : black;
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        }
        return {pixels, buffer, 24, 0, 0, 0};
    }

private:
    HPGL2_Driver& m_d;
    Image_Job& m_job;
    HT_Palette& m_palette;
    Bit_Rows m_bits;
    Rgb m_foreground;
};

// Sends four-byte host pixels as RGB. With the merge on, white means "leave the page as it is", so
// rows are rewritten to tell transparent pixels from opaque white ones.
class True_Color_Rows : public Band_Rows {
public:
    explicit True_Color_Rows(HPGL2_Driver& d) : m_merge(d.m_raster.merge) {}

    Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t* buffer) const override {
        // Without the merge the host's rows go as they are, the fourth byte left out.
        if (data && !m_merge) return {pixels, data, Raster_Row_Input::rgbx, 0, 0, 0};
        std::uint8_t* out = buffer;
        for (std::int32_t k = 0; k < pixels; ++k, out += 3) {
            const std::uint8_t* p = data ? data + 4 * static_cast<std::size_t>(k) : nullptr;
            // A fourth byte of 0 marks a transparent pixel, and counts only under the merge.
            if (!p || (m_merge && p[3] == 0)) {
                out[0] = out[1] = out[2] = 255;  // left to the page by the merge
                continue;
            }
            out[0] = p[0], out[1] = p[1], out[2] = p[2];
            // Opaque white must paint: the merge would leave white source pixels out.
            if (m_merge && p[0] == 255 && p[1] == 255 && p[2] == 255) out[2] = 254;
        }
        return {pixels, buffer, 24, 0, 0, 0};
    }

private:
    bool m_merge;
};

}  // namespace

void convert_two_color_image(HPGL2_Driver& d, Image_Job& job) {
    const HT_Shared_Image& image = job.image;
    // An unclipped image of kind 0, or a transparent one of that kind, goes without the
    // four-colour table and takes its colour from the rows instead.
    const bool four_colors = image.kind != 0 || (job.clipped() && !image.transparent);
    const Rgb ink = image.kind == 1 && image.two_color_marker == 2 ? image_color(image) : black_rgb;
    HT_Palette palette;
    if (four_colors)
        for (int i = 0; i < 4; ++i) {
            // Entries 0 and 1 are white, 2 and 3 the ink.
            const Rgb c = i < 2 ? Rgb{255, 255, 255} : ink;
            palette.set_entry(i, HT_RGB32::rgb(static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
                                               static_cast<std::uint8_t>(c.blue)));
            d.set_raster_palette_entry(c.red, c.green, c.blue, i);  // the same four in the raster table
        }
    job.rows = d.prepare_image_request(job, four_colors ? &palette : nullptr);
    begin_image_raster(d, job);
    // One byte a pixel is enough for index rows, and more than enough for one-bit rows, which need
    // an eighth of that.
    if (!d.allocate_row_buffers(row_buffer_pixels(image))) return d.end_raster();
    Two_Color_Rows rows(d, job, four_colors, ink);
    d.run_image_bands(job, HT_Image_Band_Budget, rows);
}

void convert_indexed_image(HPGL2_Driver& d, Image_Job& job) {
    HT_Palette palette;
    // With image_palette the colours are known only once the first band has arrived, so
    // Indexed_Rows::first_band loads them and begins the raster. Otherwise both happen here,
    // before any band is fetched.
    if (!d.m_raster.image_palette) {
        if (const HT_Palette* source = d.image_source_palette()) palette.install(*source);
        palette.set_entry(0, white);
        begin_image_raster(d, job);
        d.load_raster_colors(&palette);
    }
    job.rows = d.prepare_image_request(job, &palette);
    // Expanded rows take three bytes a pixel: a width of 100 rounds to 104 pixels and needs 312
    // bytes.
    const std::size_t per_pixel = d.m_raster.expand_to_rgb ? 3 : 1;
    if (!d.allocate_row_buffers(per_pixel * row_buffer_pixels(job.image))) return d.end_raster();
    Indexed_Rows rows(d, job, palette);
    d.run_image_bands(job, HT_Image_Band_Budget, rows);
}

void convert_true_color_image(HPGL2_Driver& d, Image_Job& job) {
    begin_image_raster(d, job);
    job.rows = d.prepare_image_request(job, nullptr);
    if (!d.allocate_row_buffers(3 * row_buffer_pixels(job.image))) return d.end_raster();
    True_Color_Rows rows(d);
    // run_image_bands divides the budget by the bytes of a row, so a tenth of the budget means
    // bands of about a tenth of the rows.
    const bool small_bands = d.m_raster.merge && !job.clipped();
    d.run_image_bands(job, small_bands ? transparent_true_color_budget : HT_Image_Band_Budget, rows);
}
