#pragma once
// The rows of a band made into raster rows on the host's threads, a batch at a time, each
// thread in buffers of its own, and written in order while the next batch is made: the bytes
// are those of sending the rows one by one.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/host_bytes.h"
#include "driver/raster_row_encoder.h"

class HPGL2_Driver;
class Band_Rows;
struct HT_Image_Band;

class Raster_Row_Batches {
public:
    explicit Raster_Row_Batches(HPGL2_Driver& d) : m_d(d) {}
    // Sends band rows first, first + step, ... below `end`, asking after each whether the job is
    // cancelled: false when it is (the rows after it are not written).
    bool send(const HT_Image_Band& band, std::int32_t first, std::int32_t end, std::int32_t step,
              const Band_Rows& rows);

private:
    // The buffers of a thread past the first, which uses the driver's own.
    struct Maker {
        Raster_Rows rows;
        Host_Array<std::uint8_t> buffer;
    };
    // Buffers for as many threads as the host has and gives memory for, made at the first band
    // (when the raster is begun and its width known).
    void make_threads();

    HPGL2_Driver& m_d;
    std::size_t m_threads = 0;
    std::vector<std::unique_ptr<Maker>> m_makers;
    std::vector<Encoded_Row> m_batches[2];  // one written while the next is made
};
