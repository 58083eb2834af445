// The output channel on its common path: one short command composed, converted and written.
// The goal is no heap allocation per command; the counter reports host blocks per command.
#include <benchmark/benchmark.h>

#include "counting_io.h"
#include "driver/hpgl2_driver.h"
#include "host/class_factory.h"

namespace {

void BM_WriteShortCommand(benchmark::State& state) {
    HT_Smart_Pointer<HT_Plotter_Device_Data> device(HD_Create_Plotter_Device());
    auto& driver = static_cast<HPGL2_Driver&>(*device);
    driver.m_plotter_io = new Counting_IO;
    std::int64_t before = HT_Allocation_Faults::live_blocks();
    std::int32_t x = 0;
    for (auto _ : state) {
        driver.write_format(u"%s%d,%d", u"PA", x++, 20000);
    }
    state.counters["host_blocks_left"] = static_cast<double>(HT_Allocation_Faults::live_blocks() - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteShortCommand);

void BM_WriteLongCommand(benchmark::State& state) {
    HT_Smart_Pointer<HT_Plotter_Device_Data> device(HD_Create_Plotter_Device());
    auto& driver = static_cast<HPGL2_Driver&>(*device);
    driver.m_plotter_io = new Counting_IO;
    std::u16string text(200, u'A');
    for (auto _ : state) driver.write_command(text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLongCommand);

}  // namespace
