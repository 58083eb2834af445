// The band loop of a shared image: bands fetched from the host's conversion service in order,
// every row the step takes handed on, cancellation asked after each row, the raster ended.
#include <cmath>

#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"
#include "driver/raster_row_batches.h"

namespace {

constexpr std::int32_t transparent_band_rows = 32000;

// Bands of at most `size` rows over `rows` rows, each row in exactly one band. Counted from
// the end (the page turned), the first band takes the remainder.
class Band_Plan {
public:
    Band_Plan(std::int32_t rows, std::int32_t size, bool from_end) : m_rows(rows), m_size(size) {
        if (from_end && rows % size != 0)
            m_next = rows % size;
        else
            m_next = size < rows ? size : rows;
    }
    bool done() const { return m_top >= m_rows; }
    std::int32_t top() const { return m_top; }
    std::int32_t count() const { return m_next; }
    void advance() {
        m_top += m_next;
        m_next = m_size < m_rows - m_top ? m_size : m_rows - m_top;
    }

private:
    std::int32_t m_rows, m_size;
    std::int32_t m_top = 0, m_next = 0;
};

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

    bool first = true;
    Raster_Row_Batches batches(*this);
    for (Band_Plan plan(job.rows, static_cast<std::int32_t>(size), m_rotated); !plan.done(); plan.advance()) {
        request.source.top = request.destination.top = image.source_y0 + plan.top();
        request.source.bottom = request.destination.bottom = request.source.top + plan.count() - 1;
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
        const std::int32_t count = band->count < plan.count() ? band->count : plan.count();
        if (!batches.send(*band, band->first_row, count, step, rows)) {
            image.release_band(image, band, image.service_data);
            free_row_buffers();
            end_raster();
            abort_job();
            return;
        }
        image.release_band(image, band, image.service_data);
        if (m_output_failed) break;  // nothing more can be written
    }
    free_row_buffers();
    end_raster();
}
