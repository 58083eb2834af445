// Raw TCP printing against a loopback listener standing in for the printer.

#include "host/output_stream.h"
#include "io_test_support.h"
#include "output_stream_impl.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using io_test::job_bytes;
using io_test::open_ok;
using io_test::Received;
using io_test::Tcp_Listener;
using io_test::write_in_pieces;

// The IPv6 form puts the address in brackets, since its own colons would otherwise run into the
// one before the port.
std::string loopback_destination(const Tcp_Listener& listener, bool ipv6 = false) {
    return std::string("socket://") + (ipv6 ? "[::1]" : "127.0.0.1") + ":" +
           std::to_string(listener.port());
}

// The callback writes `received` through a reference, so it must outlive the serving, and a test
// may look at it only after listener.join().
void serve_reading_to_end(Tcp_Listener& listener, Received& received) {
    listener.serve([&received](int connection) {
        received = io_test::read_to_end(connection);
        ::close(connection);
    });
}

// sigpending() shows signals that were raised while blocked and not yet delivered. sigismember()
// answers 1, 0 or -1 on error, so only 1 counts as pending.
bool sigpipe_pending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

// `host` is spelled as in the destination, brackets included. `ipv6` picks the listener's address
// family and has to agree with it.
struct Host_Case {
    const char* name;
    const char* host;
    bool ipv6;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Host_Case& c, std::ostream* out) { *out << c.name; }

class Socket_Delivery : public testing::TestWithParam<Host_Case> {};

TEST_P(Socket_Delivery, PrinterReceivesExactlyTheJob) {
    const Host_Case& target = GetParam();
    io_test::Fault_Reset reset;
    HT_Output_Faults::set_file_capacity(0);  // a socket is no file: the disk fault must not apply
    Tcp_Listener listener(target.ipv6);
    // A machine may have no IPv6 loopback, which says nothing about the stream, so the case is
    // skipped and not failed.
    if (!listener.ok()) GTEST_SKIP() << "cannot listen on the loopback address";
    Received received;
    serve_reading_to_end(listener, received);

    const std::string destination =
        std::string("socket://") + target.host + ":" + std::to_string(listener.port());
    const std::string data = job_bytes(300'000, 11);
    auto stream = open_ok(destination, 1000);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->destination(), destination);
    // With the 1000-byte buffer, 1 and 999 together fill it exactly, 1000 equals it, 1001 passes
    // it by one and 70'000 is many times its size.
    EXPECT_EQ(write_in_pieces(*stream, data, {1, 999, 1000, 1001, 70'000}), data.size());
    EXPECT_TRUE(stream->finish(true)) << stream->error();
    // The job has to be read to its end before `received` is compared, and join() waits for that.
    listener.join();

    EXPECT_TRUE(received.clean_end) << "the job should end with our half-close";
    // Comparing inside EXPECT_TRUE keeps a failure from printing 300'000 bytes; the size is enough
    // to tell a short job from a damaged one.
    EXPECT_TRUE(received.bytes == data) << "received " << received.bytes.size() << " bytes";
}

// The Name case goes through host lookup while its listener is on IPv4 only. Where localhost also
// resolves to ::1, the stream has to get to the address that answers.
INSTANTIATE_TEST_SUITE_P(Hosts, Socket_Delivery,
                         testing::Values(Host_Case{"IPv4", "127.0.0.1", false},
                                         Host_Case{"Name", "localhost", false},
                                         Host_Case{"IPv6", "[::1]", true}),
                         [](const testing::TestParamInfo<Host_Case>& info) {
                             // GoogleTest makes this part of the test's name, so case names must
                             // be unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(Socket_Output, InterruptedSendsStillDeliverEverything) {
    Tcp_Listener listener;
    ASSERT_TRUE(listener.ok());
    Received received;
    serve_reading_to_end(listener, received);
    const std::string data = job_bytes(8 << 20, 13);
    auto stream = open_ok(loopback_destination(listener), 4096);
    ASSERT_NE(stream, nullptr);

    // The results live outside the block so that they can be checked once the storm is over.
    std::size_t accepted = 0;
    bool committed = false;
    int interruptions = 0;
    {
        // The storm covers both the writes and finish(), and ends with the block, before join()
        // and the checks. Its count must therefore be read while it still exists.
        io_test::Signal_Storm storm;
        accepted = write_in_pieces(*stream, data, {1 << 20, 1, 3000});
        committed = stream->finish(true);
        interruptions = storm.handled();
    }
    listener.join();
    // If no signal had been handled, the checks below would pass without showing anything about
    // interruption.
    EXPECT_GT(interruptions, 0);
    EXPECT_EQ(accepted, data.size()) << stream->error();
    EXPECT_TRUE(committed) << stream->error();
    EXPECT_TRUE(received.bytes == data) << "received " << received.bytes.size() << " bytes";
}

// Two ways to give up a job: finish(false), or destroying the stream with no call to finish() at
// all.
enum class Ending { finish_without_commit, destroyed_unfinished };

// `size` against `buffer_size` decides what can leave early: 100 bytes fit into 4096 and can stay
// buffered whole, while 2000 bytes cannot fit into 512, so a part goes out before the job is
// abandoned.
struct Socket_Abandon_Case {
    const char* name;
    Ending ending;
    std::size_t size;
    std::size_t buffer_size;
};

void PrintTo(const Socket_Abandon_Case& c, std::ostream* out) { *out << c.name; }

class Socket_Abandon : public testing::TestWithParam<Socket_Abandon_Case> {};

TEST_P(Socket_Abandon, PrinterSeesACutOffJobNotACompleteOne) {
    const Socket_Abandon_Case& job = GetParam();
    Tcp_Listener listener;
    ASSERT_TRUE(listener.ok());
    Received received;
    serve_reading_to_end(listener, received);
    const std::string data = job_bytes(job.size);
    auto stream = open_ok(loopback_destination(listener), job.buffer_size);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(write_in_pieces(*stream, data, {100}), data.size());
    // finish() answers whether the job was committed, so false is the right answer here and not a
    // sign of trouble. The Destroyed case skips the call.
    if (job.ending == Ending::finish_without_commit) {
        EXPECT_FALSE(stream->finish(false));
    }
    // The reader goes on until the connection ends, so the stream has to go before join(). In the
    // Destroyed case this line is also the ending under test.
    stream.reset();
    listener.join();

    EXPECT_FALSE(received.clean_end) << "an orderly end would print the fragment";
    EXPECT_LT(received.bytes.size(), data.size()) << "the buffered tail must not be sent";
    // Whatever arrived must be an unaltered beginning of the job. Nothing at all passes too, as
    // when the 100 bytes never left the buffer.
    EXPECT_TRUE(data.starts_with(received.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Socket_Abandon,
    testing::Values(Socket_Abandon_Case{"NothingFlushed", Ending::finish_without_commit, 100, 4096},
                    Socket_Abandon_Case{"PartlyFlushed", Ending::finish_without_commit, 2000, 512},
                    Socket_Abandon_Case{"Destroyed", Ending::destroyed_unfinished, 2000, 512}),
    [](const testing::TestParamInfo<Socket_Abandon_Case>& info) { return info.param.name; });

struct Hang_Up_Case {
    const char* name;
    bool reset;  // abortive close; otherwise an orderly one, so our next sends meet EPIPE
};

void PrintTo(const Hang_Up_Case& c, std::ostream* out) { *out << c.name; }

class Socket_Hang_Up : public testing::TestWithParam<Hang_Up_Case> {};

TEST_P(Socket_Hang_Up, PrinterHangingUpMidJobFailsTheJobWithoutSigpipe) {
    const bool reset = GetParam().reset;
    // 600 bytes are more than the 512-byte buffer below. The printer waits for all of them, so the
    // test relies on the whole write going out at once; a tail held back would leave the printer
    // in recv() and the test waiting for `hung_up`.
    const std::string first = job_bytes(600);
    Tcp_Listener listener;
    ASSERT_TRUE(listener.ok());
    std::promise<void> hung_up;
    listener.serve([&hung_up, &first, reset](int connection) {
        // Read all that was sent: unread data would turn even a plain close into a reset.
        std::string got(first.size(), '\0');
        std::size_t have = 0;
        // TCP keeps no message boundaries, so one recv() may bring only a part of the 600 bytes.
        while (have < got.size()) {
            const ssize_t n = ::recv(connection, got.data() + have, got.size() - have, 0);
            if (n <= 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (reset) {
            // Lingering switched on with a time of zero makes close() drop the connection with a
            // reset instead of an orderly end.
            const linger abort_on_close{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
        }
        ::close(connection);
        // Signalled only after the close, so that the writes that follow meet a connection that is
        // already gone.
        hung_up.set_value();
    });
    const std::string destination = loopback_destination(listener);
    auto stream = open_ok(destination, 512);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->write(first.data(), first.size()), first.size());
    hung_up.get_future().wait();

    const std::string rest = job_bytes(1 << 20);
    // After an orderly close the first send can still succeed, because the kernel learns of the
    // closed peer only from its reply. 1 MiB in 100-byte pieces fills the 512-byte buffer about
    // 2000 times, which leaves plenty of later sends to fail.
    EXPECT_LT(write_in_pieces(*stream, rest, {100}), rest.size());
    // Which of the two errors comes first depends on when the peer's reset arrives relative to our
    // send, so both are accepted.
    EXPECT_TRUE(stream->error() == destination + ": Connection reset by peer" ||
                stream->error() == destination + ": Broken pipe")
        << stream->error();
    // A failure is final: later writes take nothing, and even finish(true) cannot turn the job
    // into a success.
    EXPECT_EQ(stream->write("x", 1), 0u);
    EXPECT_FALSE(stream->finish(true));
    // A SIGPIPE that was held back during a send but never consumed would show here, and would
    // strike once unblocked.
    EXPECT_FALSE(sigpipe_pending());
}

INSTANTIATE_TEST_SUITE_P(Peers, Socket_Hang_Up,
                         testing::Values(Hang_Up_Case{"Reset", true}, Hang_Up_Case{"Close", false}),
                         [](const testing::TestParamInfo<Hang_Up_Case>& info) {
                             return info.param.name;
                         });

TEST(Socket_Output, PrinterThatStopsReadingIsReportedAsAStall) {
    io_test::Fault_Reset reset;
    // The second value is the limit in milliseconds that the expected error text repeats.
    ht_output_detail::set_timeouts_for_testing({0, 200});
    Tcp_Listener listener(false, 4096);
    ASSERT_TRUE(listener.ok());
    // Destroyed before the listener, which releases the idle connection.
    std::promise<void> release;
    // If an ASSERT returns early, the promise's destructor makes the shared future ready with an
    // error. wait() simply returns then, where get() would throw.
    listener.serve([released = release.get_future().share()](int connection) {
        released.wait();
        ::close(connection);
    });
    const std::string destination = loopback_destination(listener);
    auto stream = open_ok(destination, 4096);
    ASSERT_NE(stream, nullptr);
    const std::string chunk = job_bytes(1 << 20);
    // The results are ignored, as a short write is what should happen. The loop stops at the first
    // failure, and the cap of 256 chunks (256 MiB) ends it even if the stream never reports one.
    for (int i = 0; i < 256 && !stream->failed(); ++i) stream->write(chunk.data(), chunk.size());
    EXPECT_EQ(stream->error(),
              destination + ": printer stopped accepting data (timed out after 200 ms)");
    EXPECT_FALSE(stream->finish(true));
    // Released only after the checks, so that the connection stays open and idle for as long as
    // the stream is judged.
    release.set_value();
}

// ---- Printers that misbehave ------------------------------------------------------------------
// Each fake printer ends by itself within a few seconds, so that a stream that waits too long
// fails the test instead of hanging it.

using Clock = std::chrono::steady_clock;
// Far above the 300 ms time-out and the 3 s limit in the test, so a stream that merely waits for
// the printer to go away is caught by the elapsed-time check.
constexpr auto printer_lifetime = std::chrono::seconds(8);

// Reads `bytes` at a time with `pause` between reads, until the end, an error, or the lifetime.
Received read_paced(int connection, std::size_t bytes, std::chrono::milliseconds pause) {
    Received received;
    const auto end = Clock::now() + printer_lifetime;
    std::string chunk(bytes, '\0');
    while (Clock::now() < end) {
        const ssize_t n = ::recv(connection, chunk.data(), chunk.size(), 0);
        // Zero means that the sender ended its side in order, which is what marks a complete job;
        // a reset arrives as an error instead.
        if (n == 0) {
            received.clean_end = true;
            break;
        }
        if (n < 0) {
            received.error = errno;
            break;
        }
        received.bytes.append(chunk.data(), static_cast<std::size_t>(n));
        std::this_thread::sleep_for(pause);
    }
    // When the lifetime runs out, neither `clean_end` nor `error` has been set here, so such a job
    // does not count as complete.
    return received;
}

// Holds the connection without reading until the stream has given up (or the lifetime).
void hold_without_reading(int connection, std::shared_future<void> released) {
    released.wait_for(printer_lifetime);
    ::close(connection);
}

enum class Printer { never_reads, resets_without_reading, stalls, trickles, reads_slowly, chatters };

struct Printer_Case {
    const char* name;
    Printer printer;
    std::size_t job_size;
    const char* error;  // after "DESTINATION: "; empty when the job is delivered
};

void PrintTo(const Printer_Case& c, std::ostream* out) { *out << c.name; }

class Socket_Printer : public testing::TestWithParam<Printer_Case> {};

// The printer's behaviour runs in the serve callback while the test body sends the job, then
// compares outcome, error text and elapsed time with the case.
TEST_P(Socket_Printer, AJobIsDeliveredOnlyWhenThePrinterTookItAndEveryWaitIsBounded) {
    const Printer_Case& c = GetParam();
    io_test::Fault_Reset reset;
    ht_output_detail::set_timeouts_for_testing({0, 300});
    // A small window makes the stalls show soon; the slow reader gets an ordinary one.
    Tcp_Listener listener(false, c.printer == Printer::reads_slowly ? 0 : 4096);
    ASSERT_TRUE(listener.ok());
    std::promise<void> release;
    Received received;
    listener.serve([&c, &received, released = release.get_future().share()](int connection) {
        switch (c.printer) {
            // hold_without_reading() closes the connection itself, so this case returns. Only the
            // cases that `break` reach the shared close after the switch; closing twice could hit
            // a descriptor that has been reused.
            case Printer::never_reads: hold_without_reading(connection, released); return;
            case Printer::resets_without_reading: {
                // Waits for the job's first bytes, takes none of them, and resets.
                pollfd entry{connection, POLLIN, 0};
                ::poll(&entry, 1, 5000);
                const linger abort_on_close{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
                ::close(connection);
                return;
            }
            // Takes the first 100'000 bytes and then nothing, so the stall begins in the middle of
            // a job that was moving.
            case Printer::stalls: {
                std::string head(100'000, '\0');
                for (std::size_t got = 0; got < head.size();) {
                    const ssize_t n = ::recv(connection, head.data() + got, head.size() - got, 0);
                    if (n <= 0) break;
                    got += static_cast<std::size_t>(n);
                }
                hold_without_reading(connection, released);
                return;
            }
            // 25 KB/s: some bytes go through every few milliseconds, but 64 KiB take 2.6 s.
            case Printer::trickles: received = read_paced(connection, 512, std::chrono::milliseconds(20)); break;
            // Reads the whole job, then sends status back without end and never closes.
            case Printer::chatters: {
                // Reads exactly the job's size, so it starts talking without waiting for the
                // stream to end its side.
                std::string job(c.job_size, '\0');
                for (std::size_t got = 0; got < job.size();) {
                    const ssize_t n = ::recv(connection, job.data() + got, job.size() - got, 0);
                    if (n <= 0) break;
                    got += static_cast<std::size_t>(n);
                }
                const auto end = Clock::now() + printer_lifetime;
                // The wait on `released` doubles as the 5 ms pause between messages. MSG_NOSIGNAL
                // turns a send to a closed stream into an error that ends the loop, where SIGPIPE
                // could kill the test process.
                while (released.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
                       Clock::now() < end && ::send(connection, "@PJL INFO STATUS\r\n", 18, MSG_NOSIGNAL) > 0) {
                }
                ::close(connection);
                return;
            }
            // 1.6 MB/s, in small reads with pauses between.
            case Printer::reads_slowly: received = read_paced(connection, 8192, std::chrono::milliseconds(5)); break;
        }
        ::close(connection);
    });
    const std::string destination = loopback_destination(listener);
    const std::string data = job_bytes(c.job_size);
    const auto start = Clock::now();
    auto stream = open_ok(destination);
    ASSERT_NE(stream, nullptr);
    const bool taken = write_in_pieces(*stream, data, {1 << 20}) == data.size();
    // finish() is tried only when every byte was taken; a short write already means the job was
    // not delivered.
    const bool delivered = taken && stream->finish(true);
    const auto elapsed = Clock::now() - start;
    // Copied now, because the stream that holds the error is destroyed next.
    const std::string error = stream->error();
    // The order matters: destroying the stream ends the connection for printers that still read,
    // the release frees those that hold it, and only then can join() return without waiting out
    // the lifetime.
    stream.reset();
    release.set_value();
    listener.join();

    if (*c.error == '\0') {
        EXPECT_TRUE(delivered) << error;
        EXPECT_TRUE(received.bytes == data) << "received " << received.bytes.size() << " bytes";
        EXPECT_TRUE(received.clean_end);
    } else {
        EXPECT_FALSE(delivered);
        EXPECT_EQ(error, destination + ": " + c.error);
        // The time-out bounds the stall as a whole: well under the printer's lifetime.
        EXPECT_LT(elapsed, std::chrono::seconds(3));
    }
}

// A 10'000-byte job can be taken whole by the system's buffers, so its failure appears only in
// finish(); 64 MiB cannot, so the writes stall. ReadsSlowly needs at least 256 reads of 8192 bytes
// with 5 ms pauses, about 1.3 s. That is over four times the 300 ms limit, so slow but steady
// progress must not count as a stall.
INSTANTIATE_TEST_SUITE_P(
    Printers, Socket_Printer,
    testing::Values(
        Printer_Case{"NeverReads", Printer::never_reads, 10'000,
                     "the printer did not confirm the job (its side stayed open 300 ms after the last byte)"},
        Printer_Case{"ResetsWithoutReading", Printer::resets_without_reading, 10'000, "Connection reset by peer"},
        Printer_Case{"Stalls", Printer::stalls, 64 << 20, "printer stopped accepting data (timed out after 300 ms)"},
        Printer_Case{"Trickles", Printer::trickles, 64 << 20, "printer stopped accepting data (timed out after 300 ms)"},
        Printer_Case{"ReadsSlowly", Printer::reads_slowly, 2 << 20, ""},
        Printer_Case{"TalksWithoutEnd", Printer::chatters, 10'000,
                     "the printer did not confirm the job (its side stayed open 300 ms after the last byte)"}),
    [](const testing::TestParamInfo<Printer_Case>& info) { return info.param.name; });

TEST(Socket_Output, ConnectionRefusedIsAnOpenError) {
    // Bound but not listening: the port is ours and every connection attempt is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // The zeroed port asks the system for a free one, and getsockname() then tells which it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string destination = "socket://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    std::string error;
    // `fd` stays open across this attempt, so no other program can take the port and start to
    // answer on it.
    EXPECT_EQ(HT_Output_Stream::open(destination, error), nullptr);
    EXPECT_EQ(error, destination + ": Connection refused");
    ::close(fd);
}

TEST(Socket_Output, UnknownHostIsAnOpenError) {
    // The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
    // properly set up network.
    const std::string destination = "socket://no-such-printer.invalid:9100";
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open(destination, error), nullptr);
    EXPECT_TRUE(error.starts_with(destination + ": ")) << error;
    // The resolver's wording differs between systems, so the test asks only for some text after
    // the destination and the two characters ": ".
    EXPECT_GT(error.size(), destination.size() + 2);
}

// `mentions` is a word the error must contain, so that each address is refused for the right
// reason and not just refused.
struct Bad_Address_Case {
    const char* name;
    const char* destination;
    const char* mentions;
};

void PrintTo(const Bad_Address_Case& c, std::ostream* out) { *out << c.name; }

class Socket_Bad_Address : public testing::TestWithParam<Bad_Address_Case> {};

TEST_P(Socket_Bad_Address, IsRefusedBeforeAnyConnectionAttempt) {
    const Bad_Address_Case& bad = GetParam();
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open(bad.destination, error), nullptr);
    EXPECT_TRUE(error.starts_with(std::string(bad.destination) + ": ")) << error;
    EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
}

// 65536 is one above the highest port. 4294976396 is 2^32 + 9100, which a parser that wraps at 32
// bits would take for port 9100. With nothing after the scheme the error names the port, not the
// host, and a bare IPv6 address is refused because its last colon could belong to either part.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Socket_Bad_Address,
    testing::Values(Bad_Address_Case{"NoPort", "socket://printer", "port"},
                    Bad_Address_Case{"EmptyPort", "socket://printer:", "port"},
                    Bad_Address_Case{"PortZero", "socket://printer:0", "port"},
                    Bad_Address_Case{"PortTooLarge", "socket://printer:65536", "port"},
                    Bad_Address_Case{"PortWrappingAround", "socket://printer:4294976396", "port"},
                    Bad_Address_Case{"PortNotANumber", "socket://printer:91x0", "port"},
                    Bad_Address_Case{"NegativePort", "socket://printer:-1", "port"},
                    Bad_Address_Case{"TrailingPath", "socket://printer:9100/queue", "port"},
                    Bad_Address_Case{"NoHost", "socket://:9100", "host"},
                    Bad_Address_Case{"NothingAtAll", "socket://", "port"},
                    Bad_Address_Case{"BareIpv6", "socket://::1:9100", "IPv6"},
                    Bad_Address_Case{"UnclosedBracket", "socket://[::1:9100", "["},
                    Bad_Address_Case{"Ipv6WithoutPort", "socket://[::1]", "port"}),
    [](const testing::TestParamInfo<Bad_Address_Case>& info) { return info.param.name; });

}  // namespace
