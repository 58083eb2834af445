// A cancelled job: every wait ends within a fraction of a second of the cancel, whatever the
// destination; a destination that keeps what it gets receives the ended job whole, a file
// keeps what it had.

#include "host/output_stream.h"
#include "io_test_support.h"
#include "output_stream_impl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using io_test::Fifo;
using io_test::job_bytes;
using io_test::Received;
using io_test::Scratch_Dir;
using io_test::Tcp_Listener;

// Well under the default time-outs (30 s to connect, 60 s to send), above the cancel's grace.
constexpr auto answers_a_cancel_within = std::chrono::seconds(2);

// The answer is polled by the stream while another thread may set it, hence the atomic. The
// returned function holds `this`, so the flag must outlive the stream; the tests declare it first.
struct Cancel_Flag {
    std::atomic<bool> set{false};
    std::function<bool()> question() {
        return [this] { return set.load(); };
    }
};

std::unique_ptr<HT_Output_Stream> open_cancellable(const std::string& destination, Cancel_Flag& flag,
                                                   std::string& error) {
    // The 4096-byte buffer is small, so that the jobs of 10,000 bytes and more cannot simply sit
    // in memory until the end.
    return HT_Output_Stream::open(destination, error, 4096, flag.question());
}

// Writes until the stream fails, the cancel coming `after` the first write.
std::string write_until_failure(HT_Output_Stream& stream, Cancel_Flag& flag, std::chrono::milliseconds after) {
    // The delay starts with the thread, just before the writing, so that the cancel should find
    // the stream blocked on a full destination and not between two writes.
    std::thread canceller([&flag, after] {
        std::this_thread::sleep_for(after);
        flag.set = true;
    });
    const std::string chunk = job_bytes(1 << 20);
    // At most 256 writes of 1 MiB, so the loop ends even against a destination that takes
    // everything. That is far more than socket or pipe buffers hold, so an unread destination must
    // stall before then.
    for (int i = 0; i < 256 && !stream.failed(); ++i) stream.write(chunk.data(), chunk.size());
    // The thread refers to the caller's flag, so it has to end before this function returns.
    canceller.join();
    return stream.error();
}

TEST(Cancelled_Output, AStalledPrinterIsGivenUpAtOnce) {
    // A small receive buffer makes the connection fill up sooner.
    Tcp_Listener listener(false, 4096);
    ASSERT_TRUE(listener.ok());
    std::promise<void> release;
    // std::function needs a copyable callable, which a plain future is not, so the future is
    // shared. The server holds the connection open without reading; the ten-second limit lets the
    // thread end even if the test returns early.
    listener.serve([released = release.get_future().share()](int connection) {
        released.wait_for(std::chrono::seconds(10));
        ::close(connection);
    });
    const std::string destination = "socket://127.0.0.1:" + std::to_string(listener.port());
    Cancel_Flag flag;
    std::string error;
    auto stream = open_cancellable(destination, flag, error);
    ASSERT_NE(stream, nullptr) << error;
    const auto start = Clock::now();
    EXPECT_EQ(write_until_failure(*stream, flag, std::chrono::milliseconds(200)),
              destination + ": cancelled while the destination was not taking data");
    // The measured time includes the 200 ms before the cancel, leaving about 1.8 s for the answer.
    EXPECT_LT(Clock::now() - start, answers_a_cancel_within);
    // The write has already failed, so there is no whole job left to deliver and the finish must
    // say so.
    EXPECT_FALSE(stream->finish_cancelled());
    // Without this the join below would sit out the rest of the server's ten-second wait.
    release.set_value();
    listener.join();
}

TEST(Cancelled_Output, AStalledFifoIsGivenUpAtOnce) {
    Scratch_Dir dir;
    Fifo fifo(dir);  // open, never read
    Cancel_Flag flag;
    std::string error;
    auto stream = open_cancellable(fifo.path(), flag, error);
    ASSERT_NE(stream, nullptr) << error;
    const auto start = Clock::now();
    // The message is the same as for a socket: the stall is reported alike for both kinds of
    // destination.
    EXPECT_EQ(write_until_failure(*stream, flag, std::chrono::milliseconds(200)),
              fifo.path() + ": cancelled while the destination was not taking data");
    EXPECT_LT(Clock::now() - start, answers_a_cancel_within);
}

TEST(Cancelled_Output, AFifoWithoutAReaderIsNotWaitedFor) {
    Scratch_Dir dir;
    Fifo fifo(dir);
    fifo.close_read_end();
    Cancel_Flag flag;
    // Set before the open, so the wait for a reader should end at its first look at the flag.
    flag.set = true;
    std::string error;
    const auto start = Clock::now();
    EXPECT_EQ(open_cancellable(fifo.path(), flag, error), nullptr);
    EXPECT_EQ(error, fifo.path() + ": cancelled while waiting for a reader of this FIFO");
    EXPECT_LT(Clock::now() - start, answers_a_cancel_within);
}

// The driver has written the job's end when it finishes a cancelled job: the buffered rest and
// that end must reach a FIFO or a printer, which then sees an ordinary end of the job.
TEST(Cancelled_Output, TheEndedJobReachesAFifoWhole) {
    Scratch_Dir dir;
    Fifo fifo(dir);
    Cancel_Flag flag;
    std::string error;
    auto stream = open_cancellable(fifo.path(), flag, error);
    ASSERT_NE(stream, nullptr) << error;
    // Started only after the open, because a read with no writer yet would answer end of file and
    // the reader would stop with nothing.
    auto reader = std::async(std::launch::async, [&fifo] { return io_test::read_to_end(fifo.read_end()); });
    // The 19-byte end sequence makes the job 10,019 bytes, more than two buffers, so its end is
    // not on a buffer boundary.
    const std::string job = job_bytes(10'000) + "\x1b%-12345X@PJL EOJ\r\n";
    ASSERT_EQ(stream->write(job.data(), job.size()), job.size());
    flag.set = true;
    EXPECT_TRUE(stream->finish_cancelled()) << stream->error();
    EXPECT_EQ(stream->bytes_at_destination(), job.size());
    // The reader ends at end of file, which needs the write end closed; dropping the stream before
    // get() ensures that the wait can finish.
    stream.reset();
    const Received received = reader.get();
    EXPECT_TRUE(received.bytes == job) << "received " << received.bytes.size() << " bytes";
    EXPECT_TRUE(received.clean_end);
}

TEST(Cancelled_Output, TheEndedJobReachesAPrinterWhole) {
    Tcp_Listener listener;
    ASSERT_TRUE(listener.ok());
    // Written by the serving thread and read here only after listener.join(), which orders the two
    // accesses without a lock.
    Received received;
    listener.serve([&received](int connection) {
        received = io_test::read_to_end(connection);
        ::close(connection);
    });
    Cancel_Flag flag;
    std::string error;
    auto stream = open_cancellable("socket://127.0.0.1:" + std::to_string(listener.port()), flag, error);
    ASSERT_NE(stream, nullptr) << error;
    const std::string job = job_bytes(10'000);
    ASSERT_EQ(stream->write(job.data(), job.size()), job.size());
    flag.set = true;
    EXPECT_TRUE(stream->finish_cancelled()) << stream->error();
    listener.join();
    EXPECT_TRUE(received.bytes == job) << "received " << received.bytes.size() << " bytes";
    EXPECT_TRUE(received.clean_end) << "a reset would cut the ended job off";
}

TEST(Cancelled_Output, AFileKeepsWhatItHad) {
    Scratch_Dir dir;
    io_test::write_file(dir / "job.prn", "previous job");
    Cancel_Flag flag;
    std::string error;
    auto stream = open_cancellable(dir / "job.prn", flag, error);
    ASSERT_NE(stream, nullptr) << error;
    const std::string job = job_bytes(10'000);
    ASSERT_EQ(stream->write(job.data(), job.size()), job.size());
    flag.set = true;
    // For a file a cancelled job counts as not delivered, so the answer is false and no bytes are
    // reported at the destination, although write() had accepted the whole job.
    EXPECT_FALSE(stream->finish_cancelled());
    EXPECT_EQ(stream->bytes_at_destination(), 0u);
    EXPECT_EQ(io_test::read_file(dir / "job.prn"), "previous job");
    // The entry list also shows that the abandoned job left no temporary file beside the old one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"job.prn"});
}

}  // namespace
