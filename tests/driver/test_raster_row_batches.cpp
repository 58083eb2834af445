// Raster rows made on many threads in batches and written in order are the bytes of the same
// rows sent one by one, in every raster mode, across batches, with runs of blank rows, a step,
// and rows wider than the raster (a cancel at every row is in test_job_faults).
#include <random>

#include "driver/image_job.h"
#include "driver/raster_row_batches.h"
#include "raster_fixture.h"

namespace trv8::test {
namespace {

// Band rows of colours handed on as they are.
class Colour_Rows : public Band_Rows {
public:
    Raster_Row_Input row(const std::uint8_t* data, std::int32_t pixels, std::uint8_t*) const override {
        return {pixels, data, 24, 0, 0, 0};
    }
};

class Raster_Row_Batches_Test : public Raster_Test {
protected:
    static constexpr std::int32_t width = 300, raster_width = 280, rows = 157;
    // Noise, flat colour, white runs of every length up to 20 and a black row.
    void SetUp() override {
        Raster_Test::SetUp();
        std::mt19937 random(11);
        data.resize(std::size_t(rows) * row_bytes);
        for (std::int32_t y = 0; y < rows; ++y) {
            std::uint8_t* row = data.data() + std::size_t(y) * row_bytes;
            const int kind = y % 23 < 12 ? 0 : y % 23 < 17 ? 1 : y % 23 < 22 ? 2 : 3;
            for (std::size_t k = 0; k < row_bytes; ++k)
                row[k] = kind == 0 ? std::uint8_t(random()) : kind == 1 ? std::uint8_t(90 + k % 3) : kind == 2 ? 255 : 0;
        }
        band.count = rows;
        band.row_pixels = width;
        band.row_bytes = row_bytes;
        band.data = data.data();
    }
    void begin(const Raster_Mode& mode) {
        configure(mode);
        start();
        driver->begin_raster(raster_width, rows, 120, 60, 600);
        ASSERT_TRUE(driver->allocate_row_buffers(3 * width));
    }
    // The band's rows as its step takes them (the band holds those only, one after another).
    std::string one_by_one(const Raster_Mode& mode) {
        begin(mode);
        for (std::int32_t i = 0; i < rows; i += band.step) driver->send_raster_row(width, band.row(i), 24, 0, 0, 0);
        driver->end_raster();
        return written();
    }

    const std::size_t row_bytes = 3 * std::size_t(width);
    std::vector<std::uint8_t> data;
    HT_Image_Band band;
};

TEST_F(Raster_Row_Batches_Test, BatchesWriteTheBytesOfRowsSentOneByOne) {
    for (const Raster_Mode& mode : {dithered_mono, dithered_color, contone_mono, contone_color})
        for (std::int32_t step : {1, 3}) {
            SCOPED_TRACE("colour code " + std::to_string(mode.color_code) + ", depth " +
                         std::to_string(*mode.depth_code) + ", step " + std::to_string(step));
            band.step = step;
            const std::string expected = one_by_one(mode);
            begin(mode);
            Raster_Row_Batches batches(*driver);
            Colour_Rows colours;
            // Two calls, as two bands: the second goes on where the first ended.
            ASSERT_TRUE(batches.send(band, 0, 61, step, colours));
            ASSERT_TRUE(batches.send(band, 61 + (step - 61 % step) % step, rows, step, colours));
            driver->end_raster();
            EXPECT_EQ(expected, written());
        }
}

}  // namespace
}  // namespace trv8::test
