// The job trailer: QUILL preparation, end of the PJL job and the emulation after the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobticket/job_trailer.h"
#include "recording_sink.h"

namespace {

using namespace trv8::test;
using Writes = std::vector<std::string>;

// Each string stands for one write to the sink. The lists are compared write by write, so joining
// or splitting these commands changes the result even when the bytes stay the same.
const Writes job_end = {ESC + "%-12345X@PJL\r\n", "@PJL EOJ\r\n", "@PJL RESET\r\n", ESC + "%-12345X"};

// Runs the trailer with a fresh sink; settings other than these three keep their defaults.
Writes trailer(std::int32_t device_id, std::int32_t can_do_end_emu, std::int32_t end_emu_mode) {
    Custom_Settings settings;
    settings.device_id = device_id;
    settings.can_do_end_emu = can_do_end_emu;
    settings.end_emu_mode = end_emu_mode;
    Recording_Sink sink;
    jobticket::write_job_trailer(sink, settings);
    return sink.writes;
}

// The trace for model 0, mode 2: one preparation write, the four writes of the job end, then the
// escape that selects QLL, six writes in this order.
TEST(Job_Trailer, WorkedExampleFromTheQuillStep) {
    Writes expected = {"MS-1,6,2;"};
    expected.insert(expected.end(), job_end.begin(), job_end.end());
    expected.push_back(device_escape("!-1,1,2@QLL"));
    EXPECT_EQ(expected, trailer(0, 1, 2));
}

// The quill flag and the emulation payload are separate fields because the write before the job
// end and the one after it do not depend on the same settings.
struct Trailer_Case {
    const char* what;
    std::int32_t device_id, can_do_end_emu, end_emu_mode;
    bool quill;
    const char* emulation;  // device escape payload after the job end; nullptr: none
};

// Without CanDoEndEmu, mode 2 still expects the preparation write but no escape. The mode is an
// index into the model's own list: 3 means V00 on model 6 and TRC on model 7. Index 21 on model 0
// is one past its 21 entries and sends nothing after the job end.
TEST(Job_Trailer, EndEmulation) {
    const Trailer_Case cases[] = {
        {"none", 0, 1, 0, false, "!-1,1,2@GL2"},
        {"previous emulation", 0, 1, 1, false, nullptr},
        {"previous emulation, E2", 9, 1, 1, false, nullptr},
        {"previous emulation, E3", 13, 1, 1, false, nullptr},
        {"QUILL without CanDoEndEmu", 0, 0, 2, true, nullptr},
        {"QUILL, E3", 14, 1, 2, true, "!-1,1,2@QLL"},
        {"VANE, E1", 6, 1, 3, false, "!-1,1,2@V00"},
        {"TORC, E2", 7, 1, 3, false, "!-1,1,2@TRC"},
        {"TORC, E3", 13, 1, 3, false, "!-1,1,2@TRC"},
        {"program 16, E2", 12, 1, 22, false, "!0,1,2@P16"},
        {"without CanDoEndEmu", 7, 0, 3, false, nullptr},
        {"past the end of E1", 0, 1, 21, false, nullptr},
        {"negative index", 0, 1, -1, false, nullptr},
        {"no such model", 15, 1, 2, false, nullptr},
        {"no such model", -1, 1, 0, false, nullptr},
    };
    for (const Trailer_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ": Device_ID " << c.device_id << " CanDoEndEmu "
                                        << c.can_do_end_emu << " EndEmuMode " << c.end_emu_mode);
        Writes expected;
        if (c.quill) expected.push_back("MS-1,6,2;");
        expected.insert(expected.end(), job_end.begin(), job_end.end());
        if (c.emulation) expected.push_back(device_escape(c.emulation));
        EXPECT_EQ(expected, trailer(c.device_id, c.can_do_end_emu, c.end_emu_mode));
    }
}

}  // namespace
