// The host's image conversion service: bands of a shared image's grid rows, converted from its
// picture into the pixel format a driver asks for and delivered in device order
// (image_device_order.h).
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "host/color_cube.h"
#include "host/gray_ramp.h"
#include "host/image.h"
#include "host/thread_pool.h"

#include "image_band_storage.h"
#include "image_clip_row.h"
#include "image_device_order.h"
#include "image_grid_sampler.h"
#include "image_row_pixels.h"
#include "image_pixel_forms.h"
#include "palette_lookup.h"

namespace {

struct Service_Band : HT_Object, HT_Image_Band {
    HT_Palette chosen;  // the palette the service chose, when asked to
    std::shared_ptr<HT_Image_Band_Storage> store;  // where the rows' block came from and goes back to
    void* storage = nullptr;
    std::size_t capacity = 0;
    ~Service_Band() override {
        if (store) store->give(storage, capacity);
    }
};

Service_Band* failed(Service_Band* band, HT_Image_Error error) {
    band->failed = true;
    band->error = error;
    return band;
}

bool known_format(const HT_Image_Request& r) {
    const bool conversion =
        r.conversion == HT_IMAGE_TWO_COLOR || r.conversion == HT_IMAGE_INDEXED || r.conversion == HT_IMAGE_TRUE_COLOR;
    const bool depth = r.depth == HT_IMAGE_DEPTH_BITS || r.depth == HT_IMAGE_DEPTH_TWO_INDEX ||
                       r.depth == HT_IMAGE_DEPTH_INDEX || r.depth == HT_IMAGE_DEPTH_COLOR;
    return conversion && depth && r.source.top <= r.source.bottom && r.source.x0 <= r.source.x1;
}

// The palette the service chooses: a 6-level colour cube from entry 1 and 39 grays after it;
// entry 0 stays free for nothing.
void choose_palette(HT_Palette& palette) {
    HT_Color_Cube cube(6, 1.0, 0);
    cube.set_start_index(1);
    HT_Gray_Ramp ramp(39, 1.0, 0);
    ramp.set_start_index(217);
    palette.install(cube);
    palette.install(ramp);
}

// Converts the taken rows `first` to `last` (counted among the taken rows) of the band through
// the writer the row's data makes. A row is walked from its last pixel to its first, that is
// from left to right on the grid, the order the clip is asked in.
template <class Make_Writer>
bool convert_rows(const HT_Shared_Image& image, const HT_Image_Request& request, const Service_Band& band,
                  const Image_Grid_Sampler& sampler, const Row_Columns& columns, const Make_Writer& make_writer,
                  std::size_t first, std::size_t last) {
    Image_Clip_Row clip(request.clip);
    Row_Pixels pixels(image, sampler, columns);
    const bool clipped = clip.active(), transparent = image.transparent;
    // The block may hold an earlier band's rows: what the writer leaves is cleared here, on the
    // row's own thread, while the row is in the cache anyway.
    using Writer = decltype(make_writer(nullptr));
    const std::size_t set = std::min(band.row_bytes, Writer::set_bytes(band.row_pixels));
    auto* data = static_cast<std::uint8_t*>(band.storage) + first * band.row_bytes;
    for (std::size_t taken = first; taken < last; ++taken, data += band.row_bytes) {
        const auto i = band.first_row + static_cast<std::int32_t>(taken) * band.step;
        const std::int64_t row = pixels.start(request.source.top + i);
        if (clipped) clip.start(request.origin.y - row);
        std::memset(data + set, 0, band.row_bytes - set);
        auto writer = make_writer(data);
        for (std::int32_t x = band.row_pixels - 1; x >= 0; --x) {
            const HT_RGB32* pixel =
                clipped && !clip.inside(request.origin.x + pixels.grid_column(x)) ? nullptr : pixels.pixel(x);
            if (pixel && transparent && pixel->a == 0) pixel = nullptr;
            writer.put(x, pixel);
        }
        if (pixels.failed()) return false;
    }
    return true;
}

// Every taken row of the band, in runs of rows spread over the host's threads: each row is
// converted alone, so the rows are the same however they are shared out.
template <class Make_Writer>
bool convert_band(const HT_Shared_Image& image, const HT_Image_Request& request, const Service_Band& band,
                  const Image_Grid_Sampler& sampler, const Make_Writer& make_writer) {
    const std::size_t rows = static_cast<std::size_t>(HT_Image_Stepped(band.count - band.first_row, band.step));
    const std::size_t pixels = rows * static_cast<std::size_t>(band.row_pixels);
    HT_Thread_Pool& pool = HT_Thread_Pool::shared();
    // Four runs a thread, so that a thread that is slowed (a busy machine) does not hold up the
    // rest; at least 16 K pixels each, which keeps handing them out cheap beside converting them.
    std::size_t runs = std::min(rows, std::min(4 * pool.threads(), pixels / 16384 + 1));
    const Row_Columns columns(image, request, sampler, band);
    std::atomic<bool> ok{true};
    pool.run(runs, [&](std::size_t run) {
        if (!convert_rows(image, request, band, sampler, columns, make_writer, rows * run / runs,
                          rows * (run + 1) / runs))
            ok = false;
    });
    return ok;
}

// False when the picture's rows could not be had.
bool convert(const HT_Shared_Image& image, const HT_Image_Request& r, Service_Band& band,
             const Image_Grid_Sampler& sampler, const HT_Palette* palette) {
    switch (r.depth) {
        case HT_IMAGE_DEPTH_BITS:
            return convert_band(image, r, band, sampler, [](std::uint8_t* row) { return Bits_Writer{row}; });
        case HT_IMAGE_DEPTH_TWO_INDEX:
            return convert_band(image, r, band, sampler, [&](std::uint8_t* row) {
                return Two_Index_Writer{row, static_cast<std::uint8_t>(r.a.index),
                                        static_cast<std::uint8_t>(r.b.index)};
            });
        case HT_IMAGE_DEPTH_INDEX: {
            const std::shared_ptr<const Palette_Lookup> lookup = Palette_Lookup::of(*palette);
            const auto nothing = static_cast<std::uint8_t>(r.transparent_index >= 0 ? r.transparent_index : 0);
            return convert_band(image, r, band, sampler, [&](std::uint8_t* row) {
                return Index_Writer{row, *lookup, nothing};
            });
        }
        default: {
            const bool two_level = image.kind == HT_IMAGE_KIND_TWO_LEVEL;
            return convert_band(image, r, band, sampler, [&](std::uint8_t* row) {
                return Color_Writer{row, r.a.color, r.key.color, r.b.color, two_level};
            });
        }
    }
}

}  // namespace

const HT_Image_Band* HT_Convert_Image_Band(const HT_Shared_Image& image, const HT_Image_Request& r, void*) {
    auto* band = new Service_Band;
    if (!band) return nullptr;
    if (!image.busy) return failed(band, HT_IMAGE_NOT_BUSY);
    if (!known_format(r)) return failed(band, HT_IMAGE_BAD_REQUEST);
    const Image_Grid_Sampler sampler(image, r.transform);
    if (!sampler.valid()) return failed(band, HT_IMAGE_BAD_REQUEST);

    band->step = HT_Image_Step(r.step);
    band->count = r.source.bottom - r.source.top + 1;
    const std::int32_t phase = (r.source.top - image.source_y0) % band->step;
    band->first_row = phase > 0 ? band->step - phase : -phase;
    band->row_pixels = HT_Image_Stepped(r.source.x1 - r.source.x0 + 1, r.step);
    band->row_bytes = HT_Image_Row_Bytes(r.depth, band->row_pixels);
    const std::size_t rows = static_cast<std::size_t>(HT_Image_Stepped(band->count - band->first_row, r.step));
    if (rows > HT_Image_Band_Budget / band->row_bytes) return failed(band, HT_IMAGE_BAD_REQUEST);

    const HT_Palette* palette = r.palette;
    if (r.depth == HT_IMAGE_DEPTH_INDEX && r.deliver_palette) {
        choose_palette(band->chosen);
        palette = band->palette = &band->chosen;
    }
    if (r.depth == HT_IMAGE_DEPTH_INDEX && !palette) return failed(band, HT_IMAGE_BAD_REQUEST);

    band->store = HT_Image_Band_Storage::of(image);
    band->storage = band->store->take(rows * band->row_bytes, band->capacity);
    if (!band->storage) return failed(band, HT_IMAGE_NO_MEMORY);
    band->data = static_cast<const std::uint8_t*>(band->storage);
    if (!convert(image, r, *band, sampler, palette)) return failed(band, HT_IMAGE_NO_MEMORY);
    return band;
}

void HT_Release_Image_Band(const HT_Shared_Image&, const HT_Image_Band* band, void*) {
    delete static_cast<const Service_Band*>(band);
}
