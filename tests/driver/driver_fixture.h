#pragma once
// A driver with a host definition and a plotter I/O that records every write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/hpgl2_driver.h"
#include "host/class_factory.h"

namespace trv8::test {

// Plotter I/O that keeps each write as one piece and can accept fewer bytes than asked.
class Recording_IO : public HT_Plotter_IO {
public:
    Recording_IO() : HT_Plotter_IO(nullptr) {}
    void open(const HT_Document_Info&) override { open_ = open_succeeds; }
    bool is_open() const override { return open_; }
    std::uint32_t write(const void* bytes, std::uint32_t count) override {
        std::uint32_t taken = accept_limit < 0 ? count : std::min<std::uint32_t>(count, static_cast<std::uint32_t>(accept_limit));
        writes.emplace_back(static_cast<const char*>(bytes), count);
        accepted_counts.push_back(taken);
        return taken;
    }
    void close() override {
        ++closes;
        open_ = false;
    }
    std::string bytes() const {
        std::string all;
        for (const auto& w : writes) all += w;
        return all;
    }

    bool open_succeeds = true;
    int accept_limit = -1;  // -1: everything
    bool open_ = false;
    int closes = 0;
    std::vector<std::string> writes;
    std::vector<std::uint32_t> accepted_counts;
};

struct Counting_Status : HT_Job_Status {
    int cancel_after = -1;  // cancel queries answered "no" before the first "yes"; -1 never
    int queries = 0;
    int failure_notices = 0;
    int user_code_notices = 0;
    int status(int code) override {
        if (code == notice_output_failed) ++failure_notices;
        if (code == notice_user_code_left_out) ++user_code_notices;
        if (code != query_cancelled) return 0;
        return cancel_after >= 0 && queries++ >= cancel_after ? 1 : 0;
    }
};

// A host definition with every configuration part and the given capabilities.
HT_Smart_Pointer<HT_Std_Plotter_Definition> make_host_definition(Counting_Status* status);

class Driver_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Binds the recording I/O in place of the one set_error_handler made.
    void define();
    HT_Std_Plotter_Configuration& config() { return *host->get_plotter_configuration(); }

    Counting_Status status;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> host;
    HPGL2_Driver* driver = nullptr;
    Recording_IO* io = nullptr;
};

}  // namespace trv8::test
