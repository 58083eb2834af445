// Destinations written in place: character devices and FIFOs (a printer port, a spooler pipe).

#include "host/output_stream.h"
#include "io_test_support.h"
#include "output_stream_impl.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using io_test::Fifo;
using io_test::job_bytes;
using io_test::open_ok;
using io_test::Received;
using io_test::Scratch_Dir;
using io_test::write_in_pieces;

bool is_character_device(const char* path) {
    struct stat info {};
    // A missing path makes stat fail and answers false, which the tests turn into a skip. stat
    // follows symbolic links, so a link to a device counts as one.
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

bool is_fifo(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A SIGPIPE that is raised while blocked stays pending and would strike once unblocked. An
// unblocked one would have ended the process, so a false answer after a broken pipe rules out
// both.
bool sigpipe_pending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

struct Dev_Full_Case {
    const char* name;
    std::size_t size;  // below the buffer: fails at finish; above: fails in write()
};

// googletest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Dev_Full_Case& c, std::ostream* out) { *out << c.name; }

class Dev_Full : public testing::TestWithParam<Dev_Full_Case> {};

TEST_P(Dev_Full, RealNoSpaceFailsTheJobAndLeavesTheDevice) {
    if (!is_character_device("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string data = job_bytes(GetParam().size);
    auto stream = open_ok("/dev/full", 4096);
    ASSERT_NE(stream, nullptr);
    const std::size_t accepted = stream->write(data.data(), data.size());
    // This is where the two cases meet: 100 bytes fit the 4096-byte buffer and meet the full
    // device only here, while 10,000 have failed before. The answer must be false for both.
    EXPECT_FALSE(stream->finish(true));
    EXPECT_TRUE(stream->failed());
    EXPECT_EQ(stream->error(), "/dev/full: No space left on device");
    // Only an upper bound holds for both sizes, since the small job is accepted whole into the
    // buffer.
    EXPECT_LE(accepted, data.size());
    EXPECT_EQ(stream->write("x", 1), 0u);
    EXPECT_TRUE(is_character_device("/dev/full")) << "the device must not be replaced or removed";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Dev_Full,
                         testing::Values(Dev_Full_Case{"Buffered", 100},
                                         Dev_Full_Case{"PastTheBuffer", 10'000}),
                         [](const testing::TestParamInfo<Dev_Full_Case>& info) {
                             return info.param.name;
                         });

TEST(Device_Output, DevNullIsWrittenInPlace) {
    if (!is_character_device("/dev/null")) GTEST_SKIP() << "no /dev/null";
    const std::string data = job_bytes(300'000);
    auto stream = open_ok("/dev/null", 4096);
    ASSERT_NE(stream, nullptr);
    // The sizes alternate between one that fits the buffer and one that exceeds it. 59 rounds make
    // 295,059 bytes, then come 1 byte and a last piece cut to 4,940.
    EXPECT_EQ(write_in_pieces(*stream, data, {1, 5000}), data.size());
    EXPECT_TRUE(stream->finish(true)) << stream->error();
    EXPECT_TRUE(is_character_device("/dev/null"));
    // A stream that treated the device as a file would put a temporary file beside it; the listing
    // looks for one named after the device.
    for (const auto& entry : std::filesystem::directory_iterator("/dev"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".null.")) << entry.path();
}

TEST(Fifo_Output, ManySmallWritesArriveIntact) {
    Scratch_Dir dir;
    Fifo fifo(dir);
    const std::string data = job_bytes(500'000, 3);
    auto stream = open_ok(fifo.path(), 4096);
    ASSERT_NE(stream, nullptr);
    Received received;
    // Half a megabyte exceeds a pipe's usual capacity, so the writer would block without a reader
    // working alongside. It starts after the open, when a writer exists.
    std::thread reader([&] { received = io_test::read_to_end(fifo.read_end()); });

    const std::size_t accepted = write_in_pieces(*stream, data, {1, 2, 3, 50, 700});
    // finish() has to close the write end, as the reader joined next waits for end of file.
    // Results are kept and checked after the join, because leaving with the thread unjoined would
    // terminate the process.
    const bool committed = stream->finish(true);
    reader.join();
    EXPECT_EQ(accepted, data.size());
    EXPECT_TRUE(committed) << stream->error();
    EXPECT_TRUE(received.clean_end);
    EXPECT_TRUE(received.bytes == data) << "received " << received.bytes.size() << " bytes";
    EXPECT_TRUE(is_fifo(fifo.path()));
}

TEST(Fifo_Output, InterruptedWritesStillDeliverEverything) {
    Scratch_Dir dir;
    Fifo fifo(dir);
    const std::string data = job_bytes(4 << 20, 5);
    auto stream = open_ok(fifo.path(), 4096);
    ASSERT_NE(stream, nullptr);
    Received received;
    std::thread reader([&] { received = io_test::read_to_end(fifo.read_end()); });

    std::size_t accepted = 0;
    bool committed = false;
    int interruptions = 0;
    {
        // Built on the writing thread, because the storm signals the thread that constructs it;
        // the reader is left alone. The block ends the storm before the join.
        io_test::Signal_Storm storm;
        // A 1 MiB piece is larger than a pipe usually holds, so its write blocks and can be
        // interrupted with part of the data already taken.
        accepted = write_in_pieces(*stream, data, {1 << 20, 1, 3000});
        committed = stream->finish(true);
        interruptions = storm.handled();
    }
    reader.join();
    // Without at least one handled signal the test would pass without having tried an
    // interruption.
    EXPECT_GT(interruptions, 0);
    EXPECT_EQ(accepted, data.size()) << stream->error();
    EXPECT_TRUE(committed) << stream->error();
    EXPECT_TRUE(received.bytes == data) << "received " << received.bytes.size() << " bytes";
}

TEST(Fifo_Output, ReaderGoneFailsTheJobWithoutSigpipe) {
    Scratch_Dir dir;
    Fifo fifo(dir);
    auto stream = open_ok(fifo.path(), 512);
    ASSERT_NE(stream, nullptr);
    // 600 bytes do not fit the 512-byte buffer, so the stream has already written to the FIFO
    // while it had a reader.
    const std::string first = job_bytes(600);
    ASSERT_EQ(stream->write(first.data(), first.size()), first.size());
    fifo.close_read_end();

    const std::string rest = job_bytes(10'000);
    // Pieces of 100 are buffered first, so the broken pipe shows only at a later piece. The test
    // therefore asks for less than the whole and not for an exact count.
    EXPECT_LT(write_in_pieces(*stream, rest, {100}), rest.size());
    EXPECT_EQ(stream->error(), fifo.path() + ": Broken pipe");
    EXPECT_EQ(stream->write("x", 1), 0u);
    EXPECT_FALSE(stream->finish(true));
    EXPECT_FALSE(sigpipe_pending());
    EXPECT_TRUE(is_fifo(fifo.path()));
}

TEST(Fifo_Output, NoReaderIsAnOpenErrorAfterTheConnectWait) {
    io_test::Fault_Reset reset;
    // The first value is the connect wait, which also bounds the wait for a FIFO's reader. It is
    // set after `reset` is built, as that constructor puts both values back to zero.
    ht_output_detail::set_timeouts_for_testing({50, 0});
    Scratch_Dir dir;
    Fifo fifo(dir);
    fifo.close_read_end();
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open(fifo.path(), error), nullptr);
    EXPECT_EQ(error, fifo.path() + ": nothing is reading from this FIFO (waited 50 ms)");
}

TEST(Fifo_Output, ReaderThatStopsReadingIsReportedAsAStall) {
    io_test::Fault_Reset reset;
    // The second value is the send wait; 100 ms reappears in the expected message.
    ht_output_detail::set_timeouts_for_testing({0, 100});
    Scratch_Dir dir;
    Fifo fifo(dir);  // open, but never read
    auto stream = open_ok(fifo.path(), 4096);
    ASSERT_NE(stream, nullptr);
    const std::string chunk = job_bytes(1 << 20);
    // Bounded at 64 MiB, so a stream that missed the stall would fail the test instead of looping
    // on.
    for (int i = 0; i < 64 && !stream->failed(); ++i) stream->write(chunk.data(), chunk.size());
    EXPECT_EQ(stream->error(),
              fifo.path() + ": printer stopped accepting data (timed out after 100 ms)");
    EXPECT_FALSE(stream->finish(true));
}

}  // namespace
