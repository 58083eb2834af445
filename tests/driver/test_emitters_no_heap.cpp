// Drawing commands are composed in fixed buffers: a stretch of vector output allocates nothing,
// neither from the host's memory nor from the C++ heap.
#include <atomic>
#include <cstdlib>
#include <new>

#include "configured_driver.h"
#include "description/custom_settings_schema.h"

namespace {
std::atomic<long> heap_allocations{0};
}  // namespace

// Counts every C++ heap allocation of the test program. The replacement pair is malloc and
// free underneath, which the compiler cannot tell once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++heap_allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace trv8::test {
namespace {

class Counting_IO : public HT_Plotter_IO {
public:
    Counting_IO() : HT_Plotter_IO(nullptr) {}
    void open(const HT_Document_Info&) override {}
    bool is_open() const override { return true; }
    std::uint32_t write(const void*, std::uint32_t count) override {
        bytes += count;
        return count;
    }
    void close() override {}
    std::uint64_t bytes = 0;
};

void draw_a_little(HPGL2_Driver& d) {
    d.select_pen(2);
    d.emit_pen_width(-1, 0.35f);
    d.emit_line_attributes(4, 4);
    d.emit_line_type(-3, 12.7f);
    d.emit_pen_color(2, 10, 20, 30);
    for (std::int32_t i = 0; i < 100; ++i) d.move_to(i * 37, -i * 1000, i % 10 == 0);
    d.end_encoded_polyline();
    d.begin_polygon();
    d.polygon_vertex(-2000000000, 2000000000, true);
    d.polygon_vertex(5, 6, false);
    d.close_and_fill_polygon();
    d.emit_anchor_corner(1, 2);
    d.emit_fill_hatch_45();
    d.emit_arc_absolute(100, 200, 359.9f);
    d.move_pen_up(0, 0);
}

class No_Heap : public Driver_Test {};

TEST_F(No_Heap, VectorOutputAllocatesNothing) {
    for (long optional_cmds : {0, 1}) {
        set_item(*host, setting_key::Emulation, 1);
        set_capability(*host, setting_key::Optional_HPGL2_Cmds_Supported, optional_cmds);
        auto* counting = new Counting_IO;
        driver->m_plotter_io = counting;
        driver->set_plotter_definition(host);
        driver->m_plotter_io = counting;  // set_plotter_definition binds but keeps the I/O

        HT_Allocation_Faults::fail_after(0);
        long before = heap_allocations.load();
        draw_a_little(*driver);
        long after = heap_allocations.load();
        HT_Allocation_Faults::clear();

        EXPECT_EQ(0, after - before) << optional_cmds;
        EXPECT_FALSE(driver->m_output_failed);
        EXPECT_GT(counting->bytes, 200u);
    }
}

}  // namespace
}  // namespace trv8::test
