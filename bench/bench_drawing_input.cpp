// Memory and time of reading a drawing that holds a polygon of millions of points: what a point
// costs while the file is parsed and once it is read. Each size reports the peak resident
// memory of the process, which only grows; run one size at a time
// (--benchmark_filter=HugePolygon/3000000) to see its own peak.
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

}  // namespace
