// Memory and time of reading drawings: a polygon of millions of points (what a point costs while
// the file is parsed and once it is read), and a million small primitives (what a primitive
// costs). Each size reports the peak resident memory of the process, which only grows; run one
// size at a time (--benchmark_filter=HugePolygon/3000000) to see its own peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "input/drawing.h"

namespace {

// A polygon of `count` points inside the default window, as a drawing file says it.
std::string polygon_drawing(std::int64_t count) {
    std::string text = R"({"primitives": [{"type": "polygon", "points": [)";
    text.reserve(static_cast<std::size_t>(count) * 14 + 64);
    for (std::int64_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += '[' + std::to_string(1000 + (i * 7919) % 12000) + ',' + std::to_string(1000 + (i * 104729) % 18000) + ']';
    }
    return text + "]}]}";
}

void BM_HugePolygon(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::string text = polygon_drawing(count);
    for (auto _ : state) {
        trv8::input::Drawing drawing = trv8::input::load_drawing(text, "huge.json", {});
        benchmark::DoNotOptimize(drawing.primitives.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_bytes_per_point"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(count);
    state.counters["points_per_second"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HugePolygon)->Arg(1'000'000)->Arg(3'000'000)->Iterations(1)->Unit(benchmark::kSecond);

// One-segment polylines, `count` of them, as a drawing file of many small primitives says them.
std::string polyline_drawing(std::int64_t count) {
    std::string text = R"({"primitives": [)";
    text.reserve(static_cast<std::size_t>(count) * 64 + 32);
    for (std::int64_t i = 0; i < count; ++i) {
        if (i) text += ",\n";
        const std::string x = std::to_string(1000 + (i * 7919) % 12000), y = std::to_string(1000 + (i * 104729) % 18000);
        text += R"({"type": "polyline", "points": [[)" + x + ", " + y + "], [" + y + ", " + x + "]]}";
    }
    return text + "]}";
}

// Reading must be linear in the primitives: time per primitive stays flat from 10 k to 1 M.
void BM_ManyPolylines(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const std::string text = polyline_drawing(count);
    for (auto _ : state) {
        trv8::input::Drawing drawing = trv8::input::load_drawing(text, "many.json", {});
        benchmark::DoNotOptimize(drawing.primitives.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["primitives_per_second"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ManyPolylines)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
