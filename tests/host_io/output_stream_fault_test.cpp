// The simulated device error: the write call of a given number fails, on any destination, and
// the job is abandoned as after a real one.

#include "host/output_stream.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using io_test::open_ok;
using io_test::Scratch_Dir;
using Names = std::vector<std::string>;

TEST(Write_Fault, TheChosenCallFailsAsADeviceErrorAndTheJobIsAbandoned) {
    io_test::Fault_Reset reset;
    Scratch_Dir dir;
    io_test::write_file(dir / "job.prn", "previous job");
    HT_Output_Faults::fail_write(3);
    auto stream = open_ok(dir / "job.prn");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->write("ab", 2), 2u);
    EXPECT_EQ(stream->write("cd", 2), 2u);
    EXPECT_EQ(stream->write("ef", 2), 0u);
    EXPECT_EQ(stream->error(), dir / "job.prn" + ": Input/output error");
    EXPECT_EQ(stream->write("gh", 2), 0u);
    EXPECT_EQ(stream->bytes_accepted(), 4u);
    EXPECT_FALSE(stream->finish(true));
    EXPECT_EQ(io_test::read_file(dir / "job.prn"), "previous job");
    EXPECT_EQ(dir.entries(), Names{"job.prn"});
}

TEST(Write_Fault, CallsAreCountedOverEveryDestinationUntilCleared) {
    io_test::Fault_Reset reset;
    Scratch_Dir dir;
    HT_Output_Faults::fail_write(2);
    auto first = open_ok(dir / "first.prn");
    auto second = open_ok(dir / "second.prn");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->write("a", 1), 1u);
    EXPECT_EQ(second->write("b", 1), 0u);
    EXPECT_EQ(first->write("c", 1), 1u);  // one failure, not one per destination
    HT_Output_Faults::clear();
    EXPECT_TRUE(first->finish(true));
    EXPECT_EQ(io_test::read_file(dir / "first.prn"), "ac");
}

}  // namespace
