// The band loop of a shared image: bands fetched from the host's conversion service, every row
// the step takes handed on last first and mirrored, cancellation asked after each row, the
// raster ended.
#include <cmath>
#include <utility>
#include <vector>

#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"
#include "driver/row_mirror.h"

namespace {

constexpr std::int32_t transparent_band_rows = 32000;

// Bands of at most `size` rows over `rows` rows, each row in exactly one band. Counted from
// the end (the page turned), the first band takes the remainder.
std::vector<std::pair<std::int32_t, std::int32_t>> band_plan(std::int32_t rows, std::int32_t size, bool from_end) {
    std::vector<std::pair<std::int32_t, std::int32_t>> bands;  // top and count
    std::int32_t top = 0;
    std::int32_t count = from_end && rows % size != 0 ? rows % size : size < rows ? size : rows;
    while (top < rows) {
        bands.emplace_back(top, count);
        top += count;
        count = size < rows - top ? size : rows - top;
    }
    return bands;
}

// A scale just under the step that lands the extent on whole steps is nudged over it, so the
// host's sampling does not drift a pixel.
void snap_transform(double (&transform)[3][3], double step, std::int32_t width, std::int32_t height) {
    const std::int32_t extents[2] = {width, height};
    for (int axis = 0; axis < 2; ++axis) {
        double& scale = transform[axis][axis];
        const double magnitude = std::fabs(scale);
        if (magnitude == 0 || magnitude >= step) continue;
        if (hpgl2_round(extents[axis] / magnitude * step) == extents[axis]) scale = std::copysign(step + 1e-12, scale);
    }
}

enum class Band_End { sent, cancelled, out_of_memory };

// Hands on the rows of one band that the step takes (`count` rows from the band's first row),
// last first, each mirrored; asks after each row whether the job is cancelled.
Band_End send_band_rows(HPGL2_Driver& d, const HT_Image_Band& band, std::int32_t count, std::int32_t step,
                        std::int32_t depth, Host_Array<std::uint8_t>& mirrored, Band_Rows& rows) {
    const int bits = depth == HT_IMAGE_DEPTH_BITS ? 1 : depth == HT_IMAGE_DEPTH_COLOR ? 32 : 8;
    if (band.first_row < 0 || band.first_row >= count) return Band_End::sent;
    for (std::int32_t i = band.first_row + (count - 1 - band.first_row) / step * step; i >= band.first_row; i -= step) {
        const std::uint8_t* data = band.row(i);
        if (data) {
            if (!mirrored.reserve(HT_Image_Row_Bytes(depth, band.row_pixels))) return Band_End::out_of_memory;
            mirror_row_pixels(data, band.row_pixels, bits, mirrored.data());
            data = mirrored.data();
        }
        rows.row(data, band.row_pixels);
        if (d.is_cancelled()) return Band_End::cancelled;
    }
    return Band_End::sent;
}

}  // namespace

void HPGL2_Driver::run_image_bands(Image_Job& job, std::size_t budget, Band_Rows& rows) {
    const HT_Shared_Image& image = job.image;
    HT_Image_Request& request = job.request;
    const std::int32_t step = HT_Image_Step(request.step);
    const std::size_t row_bytes =
        HT_Image_Row_Bytes(request.depth, HT_Image_Stepped(request.source.x1 - request.source.x0 + 1, request.step));
    std::size_t size = budget / row_bytes;
    if (size > transparent_band_rows && image.transparent) size = transparent_band_rows;
    if (size < 1) size = 1;
    if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;

    // The raster climbs from the image's lower edge: bands go from the last to the first, rows
    // within a band likewise, and each row is mirrored (row_mirror.h).
    Host_Array<std::uint8_t> mirrored;
    const auto bands = band_plan(job.rows, static_cast<std::int32_t>(size), m_rotated);
    bool first = true;
    for (auto band_at = bands.rbegin(); band_at != bands.rend(); ++band_at) {
        const auto [top, planned] = *band_at;
        request.source.top = request.destination.top = image.source_y0 + top;
        request.source.bottom = request.destination.bottom = request.source.top + planned - 1;
        if (!image.bitonal) snap_transform(request.transform, request.step, image.width, image.height);
        image.busy = true;
        const HT_Image_Band* band = image.fetch_band(image, request, image.service_data);
        image.busy = false;
        if (!band || band->failed) {
            m_raster.image_error = band ? band->error : -1;
            if (band) image.release_band(image, band, image.service_data);
            break;
        }
        if (first) rows.first_band(*band);
        first = false;
        const std::int32_t count = band->count < planned ? band->count : planned;
        const Band_End end = send_band_rows(*this, *band, count, step, request.depth, mirrored, rows);
        image.release_band(image, band, image.service_data);
        if (end == Band_End::cancelled) {
            free_row_buffers();
            end_raster();
            abort_job();
            return;
        }
        // Out of memory the image ends here, as it does without row buffers.
        if (end == Band_End::out_of_memory || m_output_failed) break;
    }
    free_row_buffers();
    end_raster();
}
