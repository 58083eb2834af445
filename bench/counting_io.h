#pragma once
// A plotter I/O that takes every byte and counts them, so benchmarks measure the driver alone.

#include <cstdint>

#include "host/plotter_io.h"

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
