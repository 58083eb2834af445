#include "driver/raster_row_batches.h"

#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"
#include "host/thread_pool.h"

namespace {
// Rows a thread makes in a batch: enough to outweigh handing the work out, few enough that a
// batch of contone rows stays small.
constexpr std::size_t rows_per_thread = 4;
}  // namespace

void Raster_Row_Batches::make_threads() {
    m_threads = 1;
    const std::size_t wanted = HT_Thread_Pool::shared().threads();
    while (m_threads < wanted) {
        auto maker = std::make_unique<Maker>();
        if (!maker->rows.reserve(m_d.m_raster.rows.pixels()) || !maker->buffer.reserve(m_d.m_raster.row_buffer.size()))
            break;  // fewer threads, the same rows
        m_makers.push_back(std::move(maker));
        ++m_threads;
    }
    m_batch.resize(rows_per_thread * m_threads);
}

bool Raster_Row_Batches::send(const HT_Image_Band& band, std::int32_t first, std::int32_t end, std::int32_t step,
                              const Band_Rows& rows) {
    if (m_threads == 0) make_threads();
    const std::size_t taken = first < end ? static_cast<std::size_t>((end - first + step - 1) / step) : 0;
    const Raster_Row_Setup setup = m_d.raster_row_setup();
    for (std::size_t start = 0; start < taken; start += m_batch.size()) {
        const std::size_t count = taken - start < m_batch.size() ? taken - start : m_batch.size();
        // The dither phase of each row: one more for every row before it, as they are written.
        const std::int32_t row_number = m_d.m_raster.row_number;
        HT_Thread_Pool::shared().run(m_threads, [&](std::size_t t) {
            Raster_Rows& scratch = t == 0 ? m_d.m_raster.rows : m_makers[t - 1]->rows;
            std::uint8_t* buffer = t == 0 ? m_d.m_raster.row_buffer.data() : m_makers[t - 1]->buffer.data();
            for (std::size_t j = count * t / m_threads; j < count * (t + 1) / m_threads; ++j) {
                const auto i = first + static_cast<std::int32_t>(start + j) * step;
                const Raster_Row_Input in = rows.row(band.row(i), band.row_pixels, buffer);
                encode_raster_row(setup, row_number + static_cast<std::int32_t>(j), in, scratch, m_batch[j]);
            }
        });
        for (std::size_t j = 0; j < count; ++j) {
            m_d.write_raster_row(m_batch[j]);
            if (m_d.is_cancelled()) return false;
        }
    }
    return true;
}
