// Time of the host's split of polygons over 1024 points, against the points, for polygons that
// cross themselves: a wandering path (as the paths of imported CAD drawings do, many crossings
// near each other) and a star whose every edge runs across the whole polygon (as many crossings
// as a polygon can have: cut, its pieces would grow with the square of the points; it goes as
// the dots it covers, bounded by the sheet). The split hands its pieces to a renderer that only
// counts them. BM_SplitClippedStar has the star under a clip contour (a square with a hole).
// BM_CancelledSplitStar cancels the job at the first piece and reports how long the
// split took after that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/renderer.h"
#include "host/standard_draw.h"

namespace {

class Counting_Renderer : public HT_Renderer_Data {
public:
    Counting_Renderer() {
        install_action<HT_ACTION_DCI_POLYGON>(this, [](void* self, HT_Renderer_Data&, const HT_Rendition&, int count,
                                                       const HT_DCI_Point*, const HT_RGB32*) {
            auto& renderer = *static_cast<Counting_Renderer*>(self);
            ++renderer.pieces;
            renderer.points += count;
            if (renderer.cancel_at_first_piece && !renderer.cancelled) {
                renderer.cancelled = true;
                renderer.cancel_time = std::chrono::steady_clock::now();
            }
        });
    }
    bool is_cancelled() override { return cancelled; }
    long pieces = 0, points = 0;
    bool cancel_at_first_piece = false, cancelled = false;
    std::chrono::steady_clock::time_point cancel_time;
};

// Steps of 60 dots in random directions over a sheet of 10000 dots.
std::vector<HT_DCI_Point> wandering_path(std::int64_t count) {
    std::vector<HT_DCI_Point> points;
    unsigned seed = 7;
    double x = 5000, y = 5000;
    for (std::int64_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double turn = (seed >> 8) % 6283 / 1000.0;
        x = std::clamp(x + 60 * std::cos(turn), 0.0, 10000.0);
        y = std::clamp(y + 60 * std::sin(turn), 0.0, 10000.0);
        points.push_back({static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)), 0});
    }
    return points;
}

// Points round a circle, each joined to the one a third of the way round.
std::vector<HT_DCI_Point> star(std::int64_t count) {
    std::vector<HT_DCI_Point> points;
    const std::int64_t turn = count / 3;
    for (std::int64_t i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>(i * turn % count) / static_cast<double>(count);
        points.push_back({static_cast<std::int32_t>(std::lround(5000 + 4500 * std::cos(a))),
                          static_cast<std::int32_t>(std::lround(5000 + 4500 * std::sin(a))), 0});
    }
    return points;
}

// A square over the middle of the sheet with a square hole.
HT_Smart_Pointer<HT_Contour_Set_Data> framed_clip() {
    return HT_Make<HT_Contour_Set_Data>(std::vector<HT_Contour_Set_Data::Contour>{
        {{2000, 2000, 0}, {8000, 2000, 0}, {8000, 8000, 0}, {2000, 8000, 0}},
        {{4000, 4000, 0}, {6000, 4000, 0}, {6000, 6000, 0}, {4000, 6000, 0}},
    });
}

void split(benchmark::State& state, const std::vector<HT_DCI_Point>& polygon, bool clipped = false) {
    Counting_Renderer renderer;
    for (auto _ : state) {
        renderer.pieces = renderer.points = 0;
        HT_Rendition rendition(&renderer);
        if (clipped) rendition.modify().clip = framed_clip();
        HD_Standard_Draw_DCI_Polygon(renderer, rendition, static_cast<int>(polygon.size()), polygon.data(), nullptr);
    }
    state.counters["pieces"] = static_cast<double>(renderer.pieces);
    state.counters["points_handed_on"] = static_cast<double>(renderer.points);
}

void BM_SplitWanderingPath(benchmark::State& state) { split(state, wandering_path(state.range(0))); }
void BM_SplitStar(benchmark::State& state) { split(state, star(state.range(0))); }
void BM_SplitClippedStar(benchmark::State& state) { split(state, star(state.range(0)), true); }

void BM_CancelledSplitStar(benchmark::State& state) {
    const std::vector<HT_DCI_Point> polygon = star(state.range(0));
    double longest_after = 0;
    for (auto _ : state) {
        Counting_Renderer renderer;
        renderer.cancel_at_first_piece = true;
        HT_Rendition rendition(&renderer);
        HD_Standard_Draw_DCI_Polygon(renderer, rendition, static_cast<int>(polygon.size()), polygon.data(), nullptr);
        const std::chrono::duration<double, std::milli> after = std::chrono::steady_clock::now() - renderer.cancel_time;
        longest_after = std::max(longest_after, after.count());
    }
    state.counters["ms_after_cancel"] = longest_after;
}

BENCHMARK(BM_SplitWanderingPath)->Arg(1'025)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitStar)->Arg(1'025)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitClippedStar)->Arg(1'025)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelledSplitStar)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
