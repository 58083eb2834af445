#include "driver/raster_row_batches.h"

#include "driver/hpgl2_driver.h"
#include "driver/image_job.h"
#include "host/thread_pool.h"

namespace {

// Rows each of `threads` threads makes in a batch: as many as keep a batch of made rows within
// two megabytes (enough to outweigh handing the work out, few enough that the two batches of
// wide contone rows stay small), at least 4 and at most 32.
std::size_t rows_per_thread(std::size_t threads, std::size_t pixels, bool contone) {
    const std::size_t row_bytes = pack_bits_output_bytes(contone ? 3 * pixels : 3 * dither::plane_bytes(pixels));
    const std::size_t rows = (std::size_t{2} << 20) / (threads * row_bytes);
    return rows < 4 ? 4 : rows > 32 ? 32 : rows;
}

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
    const std::size_t rows = rows_per_thread(m_threads, m_d.m_raster.rows.pixels(), m_d.m_raster.contone);
    for (auto& batch : m_batches) batch.resize(rows * m_threads);
}

bool Raster_Row_Batches::send(const HT_Image_Band& band, std::int32_t first, std::int32_t end, std::int32_t step,
                              const Band_Rows& rows) {
    if (m_threads == 0) make_threads();
    const std::size_t taken = first < end ? static_cast<std::size_t>((end - first + step - 1) / step) : 0;
    const Raster_Row_Setup setup = m_d.raster_row_setup();
    HT_Thread_Pool& pool = HT_Thread_Pool::shared();
    // Batch k + 1 is made while batch k is written: two batches, taking turns.
    auto make = [&](std::size_t start, std::size_t count, std::int32_t row_number, std::vector<Encoded_Row>& batch) {
        return pool.start(m_threads, [&, start, count, row_number, out = &batch](std::size_t t) {
            Raster_Rows& scratch = t == 0 ? m_d.m_raster.rows : m_makers[t - 1]->rows;
            std::uint8_t* buffer = t == 0 ? m_d.m_raster.row_buffer.data() : m_makers[t - 1]->buffer.data();
            for (std::size_t j = count * t / m_threads; j < count * (t + 1) / m_threads; ++j) {
                const auto i = first + static_cast<std::int32_t>(start + j) * step;
                const Raster_Row_Input in = rows.row(band.row(i), band.row_pixels, buffer);
                // The dither phase: one more for every row before it, as the rows are written.
                encode_raster_row(setup, row_number + static_cast<std::int32_t>(j), in, scratch, (*out)[j]);
            }
        });
    };
    const std::size_t size = m_batches[0].size();
    std::int32_t row_number = m_d.m_raster.row_number;
    pool.wait(make(0, taken < size ? taken : size, row_number, m_batches[0]));
    for (std::size_t start = 0, turn = 0; start < taken; start += size, turn ^= 1) {
        const std::size_t count = taken - start < size ? taken - start : size;
        const std::size_t next = start + size, next_count = next < taken ? (taken - next < size ? taken - next : size) : 0;
        row_number += static_cast<std::int32_t>(count);
        const bool started = next_count > 0 && make(next, next_count, row_number, m_batches[turn ^ 1]);
        for (std::size_t j = 0; j < count; ++j) {
            m_d.write_raster_row(m_batches[turn][j]);
            if (m_d.is_cancelled()) {
                pool.wait(started);
                return false;
            }
        }
        pool.wait(started);
    }
    return true;
}
