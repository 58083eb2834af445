// Raster output speed and memory: rows dithered (or not) and packed into RTL transfers, and
// whole image jobs through the plotter I/O, in pixels per second. The large job reports the
// peak resident memory of the process; run it alone (--benchmark_filter=LargeImage) so that
// no other benchmark's peak hides it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "counting_io.h"
#include "driver/hpgl2_driver.h"
#include "host/class_factory.h"
#include "host/thread_pool.h"

namespace {

struct Mode {
    bool color, contone;
};
constexpr Mode modes[] = {{false, false}, {true, false}, {true, true}};

// A driver writing into nothing, in the raster mode given, taking images at quality 6.
struct Bench_Driver {
    HT_Smart_Pointer<HT_Plotter_Device_Data> device{HD_Create_Plotter_Device()};
    HPGL2_Driver& driver = static_cast<HPGL2_Driver&>(*device);
    Counting_IO* io = new Counting_IO;

    explicit Bench_Driver(Mode mode) {
        driver.m_plotter_io = io;
        driver.m_color_raster = mode.color;
        driver.m_raster.contone = mode.contone;
        driver.m_no_physical_pens = true;
        driver.m_quality_color = 6;
        driver.current_renderer_options().set_color_system(1);
        driver.current_renderer_options().set_window_size(30000, 30000);
    }
};

// Photo-like pixels: shading, noise and a flat part.
std::uint8_t photo(std::int64_t x, std::int64_t y, int component, std::mt19937& random) {
    if (x % 1000 > 750) return 128;
    const double v = 128 + 110 * std::sin(x / 40.0 + component) * std::cos(y / 30.0);
    return static_cast<std::uint8_t>(v + static_cast<int>(random() % 7) - 3);
}

// Pixels a second memcpy copies from `rows` (three bytes a pixel) into one row buffer, row after
// row as the benchmark hands them to the driver: the best of a few timed stretches. With a single
// row the source stays in the nearest cache, which no job's rows do.
double memcpy_pixels_per_second(const std::vector<std::vector<std::uint8_t>>& rows) {
    std::vector<std::uint8_t> to(rows.front().size());
    const std::size_t width = to.size() / 3;
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        constexpr int copies = 2000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < copies; ++i) {
            std::memcpy(to.data(), rows[static_cast<std::size_t>(i) % rows.size()].data(), to.size());
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, copies * static_cast<double>(width) / seconds);
    }
    return best;
}

// Rows dithered (or not) and packed, in pixels a second and as a percentage of the memcpy
// bandwidth of the same row bytes (memcpy_percent), measured in the same run.
void BM_RasterRow(benchmark::State& state) {
    const Mode mode = modes[state.range(0)];
    const std::int32_t width = static_cast<std::int32_t>(state.range(1));
    std::mt19937 random(3);
    std::vector<std::vector<std::uint8_t>> rows(16, std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width)));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rows[r][3 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c)] =
                    photo(x, static_cast<std::int64_t>(r), c, random);
    Bench_Driver b(mode);
    b.driver.begin_raster(width, 1 << 30, 1000, 1000, 600);
    const std::int64_t blocks = HT_Allocation_Faults::live_blocks();
    std::size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) b.driver.send_raster_row(width, rows[i++ % rows.size()].data(), 24, 0, 0, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["host_blocks_per_row"] = benchmark::Counter(
        static_cast<double>(HT_Allocation_Faults::live_blocks() - blocks) / static_cast<double>(state.iterations()));
    state.counters["pixels_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * width, benchmark::Counter::kIsRate);
    // Against memcpy of the same rows, and of one row over and over (a cache-hot bound).
    const double rate = static_cast<double>(state.iterations()) * width / seconds;
    state.counters["memcpy_percent"] = 100.0 * rate / memcpy_pixels_per_second(rows);
    state.counters["memcpy_hot_row_percent"] = 100.0 * rate / memcpy_pixels_per_second({rows.front()});
    state.SetLabel(mode.contone ? "contone colour" : mode.color ? "dithered colour" : "dithered monochrome");
}
BENCHMARK(BM_RasterRow)->ArgsProduct({{0, 1, 2}, {2000, 20000}});

// The same bytes as a row of BM_RasterRow copied with memcpy: the bandwidth row transfer is
// measured against.
void BM_MemcpyRow(benchmark::State& state) {
    const std::size_t bytes = 3 * static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyRow)->Arg(2000)->Arg(20000);

HT_Smart_Pointer<HT_Shared_Image> photo_image(std::int32_t picture_width, std::int32_t picture_height, int scale) {
    auto image = HT_Make<HT_Shared_Image>();
    image->pixel_width = picture_width;
    image->pixel_height = picture_height;
    image->width = picture_width * scale;
    image->height = picture_height * scale;
    image->source_x1 = image->width - 1;
    image->source_y1 = image->height - 1;
    std::mt19937 random(5);
    image->pixels.resize(static_cast<std::size_t>(picture_width) * static_cast<std::size_t>(picture_height));
    for (std::int32_t y = 0; y < picture_height; ++y)
        for (std::int32_t x = 0; x < picture_width; ++x)
            image->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_width) +
                          static_cast<std::size_t>(x)] =
                HT_RGB32::rgb(photo(x, y, 0, random), photo(x, y, 1, random), photo(x, y, 2, random));
    return image;
}

// A shared image converted by the host's service band by band, dithered or not, and written.
void run_image_job(benchmark::State& state, Mode mode, const HT_Shared_Image& image) {
    Bench_Driver b(mode);
    HT_Rendition rendition(&b.driver);
    const double pixels = static_cast<double>(image.width) * image.height;
    for (auto _ : state) b.driver.draw<HT_ACTION_DCI_IMAGE>(rendition, HT_DCI_Point{0, image.height, 0}, image);
    state.counters["pixels_per_second"] =
        benchmark::Counter(pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["job_MB"] = static_cast<double>(b.io->bytes) / 1e6 / static_cast<double>(state.iterations());
    state.counters["threads"] = static_cast<double>(HT_Thread_Pool::shared().threads());
    state.SetLabel(mode.contone ? "contone colour" : mode.color ? "dithered colour" : "dithered monochrome");
}

void BM_ImageJob(benchmark::State& state) {
    const auto image = photo_image(2000, 1500, 1);
    run_image_job(state, modes[state.range(0)], *image);
}
// Rates by wall time: the job runs on every thread of the pool, and the CPU column counts the
// calling thread's time alone.
BENCHMARK(BM_ImageJob)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

// 20000 x 28000 pixels from a picture ten times smaller: the picture, one band and the row
// buffers are all the job holds.
void BM_LargeImageJob(benchmark::State& state) {
    const auto image = photo_image(2000, 2800, 10);
    run_image_job(state, modes[1], *image);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["picture_MB"] = static_cast<double>(image->pixels.size() * sizeof(HT_RGB32)) / 1e6;
}
BENCHMARK(BM_LargeImageJob)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

namespace {

// The host's service alone: bands of palette indices (the chosen palette) or colours from a
// photo, on the threads TRV8_THREADS allows.
void BM_ServiceBands(benchmark::State& state) {
    const auto image = photo_image(4000, 3000, 1);
    const bool indices = state.range(0) == 0;
    HT_Image_Request r;
    r.source = r.destination = {0, 0, image->width - 1, 0};
    r.depth = indices ? HT_IMAGE_DEPTH_INDEX : HT_IMAGE_DEPTH_COLOR;
    r.conversion = indices ? HT_IMAGE_INDEXED : HT_IMAGE_TRUE_COLOR;
    r.deliver_palette = indices;
    const std::int32_t rows = static_cast<std::int32_t>(HT_Image_Band_Budget / HT_Image_Row_Bytes(r.depth, image->width));
    for (auto _ : state)
        for (std::int32_t top = 0; top < image->height; top += rows) {
            r.source.top = top;
            r.source.bottom = std::min(image->height, top + rows) - 1;
            image->busy = true;
            const HT_Image_Band* band = image->fetch_band(*image, r, nullptr);
            image->busy = false;
            benchmark::DoNotOptimize(band->data);
            image->release_band(*image, band, nullptr);
        }
    state.counters["pixels_per_second"] = benchmark::Counter(
        static_cast<double>(image->width) * image->height * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(indices ? "palette indices" : "colours");
}
BENCHMARK(BM_ServiceBands)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
